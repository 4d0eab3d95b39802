// A built map judged as the build will draw it: its raster (land, items,
// callout boxes, filled as the graphics library fills them), a marker for
// each item whose zone the map chose, the same problems the artwork's check
// looks for, and a preview picture.
'use strict';

const fs = require('fs');
const { Raster } = require('./raster');

const { kBetween } = require('./build_map');

const kLand = 253;     // the raster's values for land that is no item
const kBorder = 254;   // and for the land between items

// The rings in their order (land, between, items).
function rasterOf(map) {
    const r = new Raster(320, 200, 0);
    for (const ring of map.rings) r.fillPolygon(ring.points, ring.item === 0 ? kLand : ring.item === kBetween ? kBorder : ring.item);
    for (const c of map.callouts) {
        const [x1, y1, x2, y2] = c.box;
        for (let y = y1; y <= y2; ++y) for (let x = x1; x <= x2; ++x) r.set(x, y, c.item);
    }
    return r;
}

// The marker images in the order they are tried: the largest first.
function markerChoices(sizes) {
    return sizes.map(([w, h], i) => ({ w, h, image: i + 1 })).sort((a, b) => b.w * b.h - a.w * a.h || a.image - b.image);
}

// The largest marker that lies, with a pixel around it (or, on an item too
// thin for that, without), wholly on item `k` inside `zone`, where it keeps
// farthest from the item's edge, nearest the zone's middle among equals.
function chooseMarker(raster, k, zone, sizes) {
    return chooseMarkerWithin(raster, k, zone, sizes, 1) || chooseMarkerWithin(raster, k, zone, sizes, 0);
}

function chooseMarkerWithin(raster, k, zone, sizes, rim) {
    const own = (x, y) => raster.get(x, y) === k;
    const depth = new Map();
    const depthAt = (x, y) => {
        const key = y * 320 + x;
        if (!depth.has(key)) {
            let d = 0;
            while (d < 40 && own(x + d + 1, y) && own(x - d - 1, y) && own(x, y + d + 1) && own(x, y - d - 1)) ++d;
            depth.set(key, d);
        }
        return depth.get(key);
    };
    const mid = [(zone.x1 + zone.x2) / 2, (zone.y1 + zone.y2) / 2];
    for (const { w, h, image } of markerChoices(sizes)) {
        let best = null;
        for (let y = zone.y1 + rim; y + h - 1 + rim <= zone.y2; ++y)
            for (let x = zone.x1 + rim; x + w - 1 + rim <= zone.x2; ++x) {
                let whole = true, least = Infinity;
                for (let yy = y - rim; whole && yy < y + h + rim; ++yy)
                    for (let xx = x - rim; xx < x + w + rim; ++xx) {
                        if (!own(xx, yy)) { whole = false; break; }
                        least = Math.min(least, depthAt(xx, yy));
                    }
                if (!whole) continue;
                const near = Math.hypot(x + w / 2 - mid[0], y + h / 2 - mid[1]);
                if (!best || least > best.least || (least === best.least && near < best.near)) best = { x, y, image, least, near };
            }
        if (best) return best;
    }
    return null;
}

// The artwork check's problems, found early: a marker off its item or
// outside its zone, an item pixel outside its zone, a zone holding more of
// another item, overlapping zones, an item under the quit zone.
function problemsOf(map, raster) {
    const problems = [];
    const { items, quit } = map;
    items.forEach((item, k) => {
        const z = item.zone;
        const [w, h] = item.markerSize;
        for (let y = item.markerY; y < item.markerY + h; ++y)
            for (let x = item.markerX; x < item.markerX + w; ++x)
                if (raster.get(x, y) !== k + 1 || x < z.x1 || x > z.x2 || y < z.y1 || y > z.y2) {
                    problems.push(`${item.name}'s marker is not wholly on it`);
                    y = 999;
                    break;
                }
        items.forEach((other, j) => {
            const o = other.zone;
            if (j > k && z.x1 <= o.x2 && o.x1 <= z.x2 && z.y1 <= o.y2 && o.y1 <= z.y2) problems.push(`${item.name}'s zone overlaps ${other.name}'s`);
        });
    });
    for (let y = 0; y < 200; ++y)
        for (let x = 0; x < 320; ++x) {
            const v = raster.get(x, y);
            if (v === 0 || v === kLand || v === kBorder) continue;
            const z = items[v - 1].zone;
            if (x < z.x1 || x > z.x2 || y < z.y1 || y > z.y2) problems.push(`${items[v - 1].name} at ${x},${y} lies outside its zone`);
            if (x >= quit.x1 && x <= quit.x2 && y >= quit.y1 && y <= quit.y2) problems.push(`${items[v - 1].name} lies under the quit zone at ${x},${y}`);
        }
    return [...new Set(problems)];
}

// How much of each zone its item fills, and the problems.
function report(name, map, raster) {
    console.log(`${name}:`);
    map.items.forEach((item, k) => {
        const z = item.zone;
        let own = 0;
        for (let y = z.y1; y <= z.y2; ++y) for (let x = z.x1; x <= z.x2; ++x) own += raster.get(x, y) === k + 1;
        const area = (z.x2 - z.x1 + 1) * (z.y2 - z.y1 + 1);
        console.log(`  ${item.name.padEnd(22)} zone ${String(z.x1).padStart(3)}-${String(z.x2).padEnd(3)} ${String(z.y1).padStart(3)}-${String(z.y2).padEnd(3)} ${(100 * own / area).toFixed(0).padStart(3)}% its item`);
    });
    const problems = problemsOf(map, raster);
    console.log(problems.length ? `  problems:\n    ${problems.slice(0, 20).join('\n    ')}` : '  no problems');
    return problems;
}

// The map with its zones (black), markers (red) and quit zone (yellow).
function preview(map, raster, file) {
    const palette = { 0: [30, 60, 120], [kLand]: [190, 180, 160], [kBorder]: [150, 140, 120], 250: [0, 0, 0], 251: [255, 40, 40], 252: [255, 255, 0] };
    const pastel = [[240, 200, 120], [150, 210, 140], [230, 150, 150], [170, 170, 230], [240, 240, 150], [200, 150, 220], [140, 210, 210]];
    map.items.forEach((_, k) => { palette[k + 1] = pastel[k % pastel.length]; });
    const r = new Raster(320, 200, 0);
    r.pixels.set(raster.pixels);
    for (const item of map.items) {
        const z = item.zone;
        r.frame(z.x1, z.y1, z.x2, z.y2, 250);
        const [w, h] = item.markerSize;
        for (let y = 0; y < h; ++y) for (let x = 0; x < w; ++x) r.set(item.markerX + x, item.markerY + y, 251);
    }
    r.frame(map.quit.x1, map.quit.y1, map.quit.x2, map.quit.y2, 252);
    fs.writeFileSync(file, r.png(palette, 3));
}

module.exports = { rasterOf, chooseMarker, report, preview };
