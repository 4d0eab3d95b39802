#!/usr/bin/env node
// The map quiz's outlines from public-domain boundaries: the states of
// us-atlas and the countries of world-atlas (Natural Earth), projected,
// fitted onto the quiz's fixed zones, simplified to what a 320x200 screen
// shows and written as a C++ header the artwork generator draws from.
//
//   npm install --prefix DIR us-atlas@3.0.1 world-atlas@2.0.2   (once, outside the repository)
//   node tools/maps/make_map_outlines.js DIR/node_modules [--preview DIR] [--propose] [--tune]
//
// It reads the item tables (demo/sections/maps/map_items.h) for the zones
// and markers, prints how each item lies under its zone and marker, and
// writes tools/artwork/sections/map_outlines.h. With --propose it prints
// zones and markers for the United States rows the table leaves empty;
// with --tune, anchors moved so that every marker lies on its item
// (tools/maps/README.md).
'use strict';

const fs = require('fs');
const path = require('path');
const { albers, fitScaleShift, rubberSheet, magnifier } = require('./projection');
const { decodeArcs, features, ringPoints } = require('./topology');
const { simplify, clipRing, roundRing, ringArea } = require('./simplify');
const { Raster } = require('./raster');
const { readItems, readZone } = require('./item_table');
const { proposeZones } = require('./propose');
const config = require('./map_config');

const repo = path.resolve(__dirname, '..', '..');
const kAspect = 1 / 1.2;   // a 320x200 pixel is 1.2 times as tall as it is wide on a 4:3 screen
const kTolerance = 0.35;   // pixels a simplified border may stray
const kMinArea = 1.5;      // rings smaller than this (square pixels) are left out
const kLand = 255;         // the raster's value for land that is no item

// Whether `p` lies inside `ring` (even-odd).
function insideRing(ring, [px, py]) {
    let inside = false;
    for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
        const [xi, yi] = ring[i], [xj, yj] = ring[j];
        if ((yi > py) !== (yj > py) && px < ((xj - xi) * (py - yi)) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

function loadAtlas(dir, file) {
    return JSON.parse(fs.readFileSync(path.join(dir, file), 'utf8'));
}

// A projection fitted so that the box of `rings` fills `frame` less
// `margin`, centred, keeping the projection's shapes.
function fitIntoFrame(project, rings, frame, margin) {
    let x1 = Infinity, y1 = Infinity, x2 = -Infinity, y2 = -Infinity;
    for (const ring of rings)
        for (const p of ring) {
            const [x, y] = project(p);
            x1 = Math.min(x1, x); x2 = Math.max(x2, x);
            y1 = Math.min(y1, y); y2 = Math.max(y2, y);
        }
    const w = frame[2] - frame[0] + 1 - 2 * margin, h = frame[3] - frame[1] + 1 - 2 * margin;
    const s = Math.min(w / (x2 - x1), h / ((y2 - y1) * kAspect));
    const cx = (frame[0] + frame[2] + 1) / 2, cy = (frame[1] + frame[3] + 1) / 2;
    const mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    return (ll) => {
        const [x, y] = project(ll);
        return [cx + s * (x - mx), cy - s * kAspect * (y - my)];
    };
}

const zoneMiddle = (z) => [(z.x1 + z.x2 + 1) / 2, (z.y1 + z.y2 + 1) / 2];
const markerMiddleOf = (i) => [i.markerX + i.markerSize[0] / 2, i.markerY + i.markerSize[1] / 2];

// The main projection of a map: the cone, scaled and shifted onto the
// anchors, then the rubber sheet through them and the magnifying glasses.
// An anchor is [item, lon, lat, to]: a point on the ground and where it
// goes: the middle of the item's zone (no `to`), the middle of its marker
// ('marker') or a pixel. Longitudes past the far side of the globe continue
// eastwards, so a ring cut at 180 degrees (Chukotka) stays one simple ring
// on the cone.
function mainProjection(cfg, items, anchors) {
    const cone = albers(cfg.projection);
    const base = ([lon, lat]) => cone([lon < cfg.projection.lon0 - 180 ? lon + 360 : lon, lat]);
    const fitted = anchors.map(([name, lon, lat, to = 'zone']) => {
        const item = items.find((i) => i.name === name);
        if (!item) throw new Error(`${name} is not in ${cfg.table}`);
        const target = to === 'zone' ? zoneMiddle(item.zone) : to === 'marker' ? markerMiddleOf(item) : to;
        return { from: base([lon, lat]), to: target };
    });
    const scale = fitScaleShift(fitted.map((f) => f.from), fitted.map((f) => f.to), kAspect);
    let main = (ll) => scale(base(ll));
    if (cfg.warpRadius) {
        const sheet = rubberSheet(fitted.map((f) => scale(f.from)), fitted.map((f) => f.to), cfg.warpRadius);
        const before = main;
        main = (ll) => sheet(before(ll));
    }
    for (const [name, m] of Object.entries(cfg.magnify || {})) {
        const item = items.find((i) => i.name === name);
        const glass = magnifier(m.centre || markerMiddleOf(item), m.factor, m.inner, m.outer);
        const before = main;
        main = (ll) => glass(before(ll));
    }
    return main;
}

// Anchors moved, each by at most `reach` degrees, so that as much of each
// marker as possible lies on its item: for each anchor of an item whose
// marker is not wholly on it, the offset that covers the most marker
// pixels, nearest the anchor as given. Printed for map_config.js.
function tuneAnchors(cfg, atlasDir, header, reach = 0.6) {
    const items = readItems(header, cfg.table);
    const topo = loadAtlas(atlasDir, cfg.atlas);
    const arcs = decodeArcs(topo);
    const byName = features(topo, cfg.object);
    const atlasName = (name) => (cfg.names && cfg.names[name]) || name;
    const anchors = cfg.fit.map((a) => a.slice());
    const covered = (main, item) => {
        const f = byName.get(atlasName(item.name));
        const rings = f.polygons.flatMap((poly) => poly.map((r) => ringPoints(r, arcs).map(main)));
        const r = new Raster(320, 200, 0);
        r.fillRings(rings, 1);
        const [w, h] = item.markerSize;
        // The marker with a pixel around it, so that a neighbour's edge
        // drawn later does not reach it.
        let n = 0;
        for (let y = item.markerY - 1; y <= item.markerY + h; ++y) for (let x = item.markerX - 1; x <= item.markerX + w; ++x) n += r.get(x, y) === 1;
        return n;
    };
    for (let round = 0; round < 3; ++round) {
        anchors.forEach((a, i) => {
            const item = items.find((it) => it.name === a[0]);
            const whole = (item.markerSize[0] + 2) * (item.markerSize[1] + 2);
            if (covered(mainProjection(cfg, items, anchors), item) === whole) return;
            let best = null;
            for (let dlon = -reach; dlon <= reach + 1e-9; dlon += 0.1)
                for (let dlat = -reach; dlat <= reach + 1e-9; dlat += 0.1) {
                    const trial = anchors.map((b) => b.slice());
                    trial[i][1] = +(a[1] + dlon).toFixed(2);
                    trial[i][2] = +(a[2] + dlat).toFixed(2);
                    const n = covered(mainProjection(cfg, items, trial), item);
                    const d = Math.hypot(dlon, dlat);
                    if (!best || n > best.n || (n === best.n && d < best.d)) best = { n, d, lon: trial[i][1], lat: trial[i][2] };
                }
            a[1] = best.lon;
            a[2] = best.lat;
            console.log(`  ${a[0]}: [${a[1]}, ${a[2]}] covers ${best.n} of ${whole}`);
        });
    }
}

// Everything one map needs, in screen pixels.
function buildMap(cfg, atlasDir, header) {
    const items = readItems(header, cfg.table);
    const quit = readZone(header, cfg.quit);
    const topo = loadAtlas(atlasDir, cfg.atlas);
    const arcs = decodeArcs(topo);
    const byName = features(topo, cfg.object);
    const atlasName = (name) => (cfg.names && cfg.names[name]) || name;

    const main = mainProjection(cfg, items, cfg.fit);
    const markerMiddle = markerMiddleOf;

    const inView = (ring) => {
        if (!cfg.view) return true;
        const [lon, lat] = ring[0];
        return lon >= cfg.view.lon[0] && lon <= cfg.view.lon[1] && lat >= cfg.view.lat[0] && lat <= cfg.view.lat[1];
    };

    // Land whose box meets the view (the rest, Antarctica above all, would
    // wrap around the cone).
    const touchesView = (ring) => {
        const lons = ring.map((p) => p[0]), lats = ring.map((p) => p[1]);
        return Math.max(...lons) >= cfg.view.lon[0] && Math.min(...lons) <= cfg.view.lon[1] &&
            Math.max(...lats) >= cfg.view.lat[0] && Math.min(...lats) <= cfg.view.lat[1];
    };

    // Each item's polygons with the projection that draws them.
    const transforms = [main];
    const parts = items.map(() => []);
    items.forEach((item, k) => {
        const names = [atlasName(item.name), ...Object.entries(cfg.merge || {}).filter(([, to]) => to === item.name).map(([from]) => from)];
        for (const n of names) {
            const f = byName.get(n);
            if (!f) throw new Error(`${n} is not in ${cfg.atlas}`);
            const inset = cfg.insets && cfg.insets[item.name];
            const polygons = f.polygons.filter((poly) => {
                const outer = ringPoints(poly[0], arcs);
                return inset ? inset.keep(outer[0]) : inView(outer);
            });
            let ti = 0;
            if (inset) {
                const outers = polygons.map((poly) => ringPoints(poly[0], arcs));
                let t = fitIntoFrame(albers(inset.projection), outers, inset.frame, inset.margin);
                if (inset.pin) {
                    // Moved so that the pinned point lies under the marker.
                    const [px, py] = t(inset.pin), [mx, my] = markerMiddle(item);
                    const fitted = t;
                    t = (ll) => { const [x, y] = fitted(ll); return [x + mx - px, y + my - py]; };
                }
                transforms.push(t);
                ti = transforms.length - 1;
            }
            for (const poly of polygons) parts[k].push({ rings: poly, t: ti });
        }
    });

    // Arcs projected and simplified once per projection, so a shared border
    // is the same line on both sides.
    const arcCache = new Map();
    const screenArc = (ref, t) => {
        const index = ref >= 0 ? ref : ~ref;
        const key = `${index}:${t}`;
        if (!arcCache.has(key)) arcCache.set(key, simplify(arcs[index].map(transforms[t]), kTolerance));
        const line = arcCache.get(key);
        return ref >= 0 ? line : line.slice().reverse();
    };
    const screenRing = (ring, t) => {
        const points = [];
        for (const ref of ring) {
            const line = screenArc(ref, t);
            for (let i = points.length ? 1 : 0; i < line.length; ++i) points.push(line[i]);
        }
        return points;
    };

    const rings = [];  // { item (0: land that is no item), points }
    const dropped = [];  // item rings off the panel or under the quit zone
    if (cfg.land) {
        for (const g of topo.objects[cfg.land].geometries) {
            const polygons = g.type === 'Polygon' ? [g.arcs] : g.arcs;
            for (const poly of polygons)
                for (const ring of poly) {
                    if (!touchesView(ringPoints(ring, arcs))) continue;
                    const clipped = clipRing(screenRing(ring, 0), ...cfg.panel);
                    const points = roundRing(clipped);
                    if (points.length >= 3 && ringArea(points) >= kMinArea) rings.push({ item: 0, points });
                }
        }
    }
    parts.forEach((list, k) => {
        for (const { rings: poly, t } of list)
            for (const [r, ring] of poly.entries()) {
                let screen = screenRing(ring, t);
                for (const n of cfg.nudge || []) {
                    if (n.item !== items[k].name) continue;
                    const probe = transforms[t](n.inside);
                    if (insideRing(screen, probe))
                        screen = screen.map(([x, y]) => [x + n.by[0], y + n.by[1]]);
                }
                // The panel's edge cuts an item; one mostly beyond it, or
                // reaching under the quit zone, is left out.
                const whole = ringArea(screen);
                if (t === 0) screen = clipRing(screen, ...cfg.panel);
                const points = roundRing(screen);
                if (points.length < 3 || ringArea(points) < kMinArea) continue;
                const underQuit = t === 0 && points.some(([x, y]) => x >= quit.x1 && x <= quit.x2 && y >= quit.y1 && y <= quit.y2);
                // The artwork fills each outline on its own: no hole may be left.
                if (r > 0) throw new Error(`${items[k].name} has a hole of ${Math.round(ringArea(points))} px`);
                if (underQuit || ringArea(points) < whole / 2) {
                    dropped.push(`${items[k].name} (${Math.round(ringArea(points))} px at ${points[0].join(',')})`);
                    continue;
                }
                rings.push({ item: k + 1, points });
            }
    });

    const callouts = Object.entries(cfg.callouts || {}).map(([name, c]) => {
        const k = items.findIndex((i) => i.name === name);
        const [x1, y1, x2, y2] = c.box;
        const to = main(c.to).map(Math.round);
        // The leader leaves the box from the middle of its side facing the item.
        const cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
        const from = Math.abs(to[0] - cx) * (y2 - y1) >= Math.abs(to[1] - cy) * (x2 - x1)
            ? [to[0] < cx ? x1 : x2, Math.round(cy)] : [Math.round(cx), to[1] < cy ? y1 : y2];
        return { item: k + 1, box: c.box, from, to };
    });

    const graticule = [];
    for (let lon = -180; lon <= 180; lon += 10) graticule.push(Array.from({ length: 161 }, (_, i) => [lon, -10 + i * 0.5]));
    for (let lat = 0; lat <= 80; lat += 10) graticule.push(Array.from({ length: 721 }, (_, i) => [-180 + i * 0.5, lat]));
    const lines = [];
    const [px1, py1, px2, py2] = cfg.panel;
    for (const g of graticule) {
        let run = [];
        const flush = () => {
            if (run.length > 1) lines.push(simplify(run, 0.3).map((p) => p.map(Math.round)));
            run = [];
        };
        for (const ll of g) {
            const p = main(ll);
            if (p[0] >= px1 && p[0] <= px2 && p[1] >= py1 && p[1] <= py2) run.push(p);
            else flush();
        }
        flush();
    }

    if (dropped.length) console.log(`${cfg.table}: left out ${dropped.join('; ')}`);
    return { cfg, items, quit, rings, callouts, lines };
}

// The map as the build will roughly draw it: land, items, callout boxes.
function rasterOf(map) {
    const r = new Raster(320, 200, 0);
    for (const ring of map.rings) if (ring.item === 0) r.fillRings([ring.points], kLand);
    // Items with their holes: an item's rings filled together.
    const byItem = new Map();
    for (const ring of map.rings) if (ring.item) byItem.set(ring.item, [...(byItem.get(ring.item) || []), ring.points]);
    for (const [item, rings] of byItem) r.fillRings(rings, item);
    for (const c of map.callouts) {
        const [x1, y1, x2, y2] = c.box;
        for (let y = y1; y <= y2; ++y) for (let x = x1; x <= x2; ++x) r.set(x, y, c.item);
    }
    return r;
}

function report(name, map, raster) {
    console.log(`${name}:`);
    const problems = [];
    map.items.forEach((item, k) => {
        if (!item.marker) return;
        const z = item.zone;
        const counts = new Map();
        let area = 0;
        for (let y = z.y1; y <= z.y2; ++y)
            for (let x = z.x1; x <= z.x2; ++x) {
                ++area;
                const v = raster.get(x, y);
                if (v > 0 && v !== kLand) counts.set(v, (counts.get(v) || 0) + 1);
            }
        const own = counts.get(k + 1) || 0;
        const rival = Math.max(0, ...[...counts].filter(([v]) => v !== k + 1).map(([, n]) => n));
        const [w, h] = item.markerSize;
        let markerOwn = 0;
        for (let y = item.markerY; y < item.markerY + h; ++y) for (let x = item.markerX; x < item.markerX + w; ++x) if (raster.get(x, y) === k + 1) ++markerOwn;
        const flag = markerOwn < w * h ? ' MARKER OFF ITEM' : own <= rival ? ' ZONE MOSTLY ANOTHER ITEM' : '';
        if (flag) problems.push(item.name);
        console.log(`  ${item.name.padEnd(22)} zone ${(100 * own / area).toFixed(0).padStart(3)}% own, ${(100 * rival / area).toFixed(0).padStart(3)}% another, marker ${markerOwn}/${w * h}${flag}`);
    });
    for (let y = map.quit.y1; y <= map.quit.y2; ++y)
        for (let x = map.quit.x1; x <= map.quit.x2; ++x) {
            const v = raster.get(x, y);
            if (v > 0 && v !== kLand) { problems.push(`item ${map.items[v - 1].name} under the quit zone at ${x},${y}`); y = 999; break; }
        }
    console.log(problems.length ? `  problems: ${problems.join(', ')}` : '  no problems');
    return problems;
}

function preview(map, raster, file) {
    const palette = { 0: [30, 60, 120], [kLand]: [190, 180, 160], 250: [0, 0, 0], 251: [255, 40, 40], 252: [255, 255, 0] };
    const pastel = [[240, 200, 120], [150, 210, 140], [230, 150, 150], [170, 170, 230], [240, 240, 150], [200, 150, 220], [140, 210, 210]];
    map.items.forEach((_, k) => { palette[k + 1] = pastel[k % pastel.length]; });
    const r = new Raster(320, 200, 0);
    r.pixels.set(raster.pixels);
    for (const item of map.items) {
        if (!item.marker) continue;
        const z = item.zone;
        r.frame(z.x1, z.y1, z.x2, z.y2, 250);
        const [w, h] = item.markerSize;
        for (let y = 0; y < h; ++y) for (let x = 0; x < w; ++x) r.set(item.markerX + x, item.markerY + y, 251);
    }
    r.frame(map.quit.x1, map.quit.y1, map.quit.x2, map.quit.y2, 252);
    fs.writeFileSync(file, r.png(palette, 3));
}

function cArray(values, perLine = 16) {
    const out = [];
    for (let i = 0; i < values.length; i += perLine) out.push('    ' + values.slice(i, i + perLine).join(', ') + ',');
    return out.join('\n');
}

function emit(maps) {
    const out = [];
    out.push('// Generated by tools/maps/make_map_outlines.js from us-atlas and world-atlas');
    out.push('// (public-domain boundaries: the Census Bureau\'s states, Natural Earth\'s');
    out.push('// countries); run it again rather than editing. Screen pixels of the map');
    out.push('// quiz\'s 320x200 pictures.');
    out.push('#pragma once');
    out.push('');
    out.push('#include <cstdint>');
    out.push('');
    out.push('namespace vt::artwork::maps_art {');
    out.push('');
    out.push('// A closed outline: `count` points from `first` (in x, y pairs) of the');
    out.push('// points array; item 0 is land that is no item of the quiz. Each is');
    out.push('// filled on its own: no item has a hole at this scale.');
    out.push('struct OutlineRing {');
    out.push('    uint8_t item;');
    out.push('    uint16_t first, count;');
    out.push('};');
    out.push('');
    out.push('// A polyline of the graticule: `count` points from `first`.');
    out.push('struct OutlineLine {');
    out.push('    uint16_t first, count;');
    out.push('};');
    out.push('');
    out.push('// A small item drawn again as a box off the coast, with a leader line');
    out.push('// from the box to the item.');
    out.push('struct Callout {');
    out.push('    uint8_t item;');
    out.push('    int16_t x1, y1, x2, y2;');
    out.push('    int16_t fromX, fromY, toX, toY;');
    out.push('};');
    for (const [name, map] of maps) {
        const points = [], rings = [], lines = [];
        for (const ring of map.rings) {
            rings.push(`{${ring.item}, ${points.length / 2}, ${ring.points.length}}`);
            for (const [x, y] of ring.points) points.push(x, y);
        }
        const linePoints = [];
        for (const line of map.lines) {
            lines.push(`{${linePoints.length / 2}, ${line.length}}`);
            for (const [x, y] of line) linePoints.push(x, y);
        }
        out.push('');
        out.push(`inline constexpr int16_t k${name}Points[] = {`);
        out.push(cArray(points));
        out.push('};');
        out.push(`inline constexpr OutlineRing k${name}Rings[] = {`);
        out.push(cArray(rings, 6));
        out.push('};');
        out.push(`inline constexpr int16_t k${name}GraticulePoints[] = {`);
        out.push(cArray(linePoints));
        out.push('};');
        out.push(`inline constexpr OutlineLine k${name}Graticule[] = {`);
        out.push(cArray(lines, 8));
        out.push('};');
        if (map.callouts.length) {
            out.push(`inline constexpr Callout k${name}Callouts[] = {`);
            for (const c of map.callouts)
                out.push(`    {${c.item}, ${c.box.join(', ')}, ${c.from.join(', ')}, ${c.to.join(', ')}},`);
            out.push('};');
        }
    }
    out.push('');
    out.push('}  // namespace vt::artwork::maps_art');
    return out.join('\n') + '\n';
}

function main() {
    const args = process.argv.slice(2);
    if (!args.length || args[0].startsWith('--')) {
        console.error('usage: node make_map_outlines.js NODE_MODULES_DIR [--preview DIR] [--propose]');
        process.exit(2);
    }
    const atlasDir = args[0];
    const previewDir = args.includes('--preview') ? args[args.indexOf('--preview') + 1] : null;
    const header = fs.readFileSync(path.join(repo, 'demo/sections/maps/map_items.h'), 'utf8');
    if (args.includes('--tune')) {
        for (const cfg of [config.usa, config.europe]) {
            console.log(`${cfg.table} anchors:`);
            tuneAnchors(cfg, atlasDir, header);
        }
        return;
    }
    const maps = [['Usa', buildMap(config.usa, atlasDir, header)], ['Europe', buildMap(config.europe, atlasDir, header)]];
    let problems = 0;
    for (const [name, map] of maps) {
        const raster = rasterOf(map);
        problems += report(name, map, raster).length;
        if (previewDir) preview(map, raster, path.join(previewDir, `${name.toLowerCase()}.png`));
        if (args.includes('--propose') && name === 'Usa') proposeZones(map, raster);
    }
    const out = path.join(repo, 'tools/artwork/sections/map_outlines.h');
    fs.writeFileSync(out, emit(maps));
    console.log(`wrote ${path.relative(repo, out)}${problems ? ` (${problems} problems to look at)` : ''}`);
}

main();
