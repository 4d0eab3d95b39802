// Zones and markers for the items a table leaves empty, placed on the
// drawing: for each item, smallest first, the rectangle that holds the most
// of the item and least of anything else without overlapping a zone placed
// before, and the largest marker image that lies wholly on the item inside
// it, nearest its middle. Printed as table rows to paste.
'use strict';

function proposeZones(map, raster) {
    const taken = map.items.filter((i) => i.marker).map((i) => i.zone);
    taken.push(map.quit);
    const overlaps = (a, b) => a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
    const { width, height } = raster;
    const open = map.items.map((item, k) => ({ item, k })).filter(({ item }) => !item.marker);
    const areaOf = (k) => raster.pixels.reduce((n, v) => n + (v === k + 1), 0);
    open.sort((a, b) => areaOf(a.k) - areaOf(b.k));
    const rows = new Map();
    for (const { item, k } of open) {
        const own = new Int32Array((width + 1) * (height + 1)), other = new Int32Array((width + 1) * (height + 1));
        let bx1 = width, by1 = height, bx2 = -1, by2 = -1;
        for (let y = 0; y < height; ++y)
            for (let x = 0; x < width; ++x) {
                const v = raster.get(x, y);
                const i = (y + 1) * (width + 1) + x + 1;
                own[i] = (v === k + 1) + own[i - 1] + own[i - width - 1] - own[i - width - 2];
                other[i] = (v !== k + 1) + other[i - 1] + other[i - width - 1] - other[i - width - 2];
                if (v === k + 1) { bx1 = Math.min(bx1, x); bx2 = Math.max(bx2, x); by1 = Math.min(by1, y); by2 = Math.max(by2, y); }
            }
        const sum = (s, x1, y1, x2, y2) => s[(y2 + 1) * (width + 1) + x2 + 1] - s[y1 * (width + 1) + x2 + 1] - s[(y2 + 1) * (width + 1) + x1] + s[y1 * (width + 1) + x1];
        let best = null, bestScore = -Infinity;
        for (let y1 = by1; y1 <= by2; ++y1)
            for (let y2 = y1 + 3; y2 <= by2; ++y2)
                for (let x1 = bx1; x1 <= bx2; ++x1)
                    for (let x2 = x1 + 3; x2 <= bx2; ++x2) {
                        const score = sum(own, x1, y1, x2, y2) - 4 * sum(other, x1, y1, x2, y2);
                        if (score <= bestScore) continue;
                        const z = { x1, x2, y1, y2 };
                        if (taken.some((t) => overlaps(t, z))) continue;
                        best = z;
                        bestScore = score;
                    }
        if (!best) { console.log(`  ${item.name}: no zone found`); continue; }
        taken.push(best);
        // The largest marker wholly on the item, nearest the zone's middle.
        const sizes = [[7, 7, 2], [7, 6, 4], [6, 6, 3], [6, 6, 5], [6, 5, 7], [5, 6, 6], [5, 5, 1], [4, 7, 8], [4, 4, 10]];
        const mx = (best.x1 + best.x2) / 2, my = (best.y1 + best.y2) / 2;
        let marker = null;
        for (const [w, h, image] of sizes) {
            let near = Infinity;
            for (let y = best.y1; y + h - 1 <= best.y2; ++y)
                for (let x = best.x1; x + w - 1 <= best.x2; ++x) {
                    if (sum(own, x, y, x + w - 1, y + h - 1) !== w * h) continue;
                    const d = Math.hypot(x + w / 2 - mx, y + h / 2 - my);
                    if (d < near) { near = d; marker = { x, y, image }; }
                }
            if (marker) break;
        }
        if (!marker) { console.log(`  ${item.name}: no room for a marker in ${JSON.stringify(best)}`); continue; }
        rows.set(item.name, `{"${item.name}", {${best.x1}, ${best.x2}, ${best.y1}, ${best.y2}}, ${marker.x}, ${marker.y}, ${marker.image}},`);
    }
    console.log('proposed rows:');
    for (const item of map.items) if (rows.has(item.name)) console.log('    ' + rows.get(item.name));
}

module.exports = { proposeZones };
