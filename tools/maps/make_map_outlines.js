#!/usr/bin/env node
// The map quiz's outlines from public-domain boundaries: the states of
// us-atlas and the countries of world-atlas (Natural Earth), projected,
// each item placed inside its zone, simplified to what a 320x200 screen
// shows and written as a C++ header the artwork generator draws from.
//
//   npm ci --prefix tools/maps      (the atlases package-lock.json pins)
//   node tools/maps/make_map_outlines.js tools/maps/node_modules [--preview DIR] [--write-table]
//
// It reads the item tables (demo/sections/maps/map_items.h) for the zones
// and markers, places every item in its zone (build_map.js), chooses the
// zones and markers of the items the map lays out itself, prints how each
// item fills its zone and any problem the artwork's check would find, and
// writes tools/artwork/sections/map_outlines.h. With --write-table it also
// writes the chosen zones and markers into the item table; without it, it
// prints them (tools/maps/README.md).
'use strict';

const fs = require('fs');
const path = require('path');
const { buildMap } = require('./build_map');
const { rasterOf, chooseMarker, report, preview } = require('./judge');
const { readItems, readZone, readMarkerSizes, writeRows } = require('./item_table');
const { emit } = require('./emit_outlines');
const config = require('./map_config');

const repo = path.resolve(__dirname, '..', '..');
const tableFile = path.join(repo, 'demo/sections/maps/map_items.h');

function main() {
    const args = process.argv.slice(2);
    if (!args.length || args[0].startsWith('--')) {
        console.error('usage: node make_map_outlines.js NODE_MODULES_DIR [--preview DIR] [--write-table]');
        process.exit(2);
    }
    const atlasDir = args[0];
    const previewDir = args.includes('--preview') ? args[args.indexOf('--preview') + 1] : null;
    let header = fs.readFileSync(tableFile, 'utf8');
    const sizes = readMarkerSizes(header);
    const maps = [];
    let problems = 0;
    for (const [name, cfg] of [['Usa', config.usa], ['Europe', config.europe]]) {
        const items = readItems(header, cfg.table);
        const quit = readZone(header, cfg.quit);
        const built = buildMap(cfg, atlasDir, items, quit);
        const map = { ...built, items, quit };
        // The chosen zones, and a marker on each of those items.
        const raster = rasterOf(map);
        const rows = [];
        items.forEach((item, k) => {
            const callout = cfg.callouts?.[item.name];
            if (callout) {
                // The box is the zone, the marker at its place in the box.
                const [x1, y1, x2, y2] = callout.box;
                Object.assign(item, { zone: { x1, y1, x2, y2 }, markerX: x1 + 3, markerY: y1 + 4, marker: 9, markerSize: sizes[8] });
                rows.push(item);
                return;
            }
            const zone = built.zones.get(item.name);
            if (!zone) return;
            item.zone = zone;
            const m = chooseMarker(raster, k + 1, zone, sizes) || { x: zone.x1, y: zone.y1, image: sizes.length };
            Object.assign(item, { markerX: m.x, markerY: m.y, marker: m.image, markerSize: sizes[m.image - 1] });
            rows.push(item);
        });
        if (rows.length) {
            header = writeRows(header, cfg.table, rows);
            if (!args.includes('--write-table')) {
                console.log(`${cfg.table}: chosen rows (--write-table writes them):`);
                for (const line of writeRows(header, cfg.table, rows).split('\n')) if (rows.some((r) => line.includes(`{"${r.name}"`))) console.log(line);
            }
        }
        problems += report(name, map, raster).length;
        if (previewDir) preview(map, raster, path.join(previewDir, `${name.toLowerCase()}.png`));
        maps.push([name, map]);
    }
    if (args.includes('--write-table')) fs.writeFileSync(tableFile, header);
    const out = path.join(repo, 'tools/artwork/sections/map_outlines.h');
    fs.writeFileSync(out, emit(maps));
    console.log(`wrote ${path.relative(repo, out)}${problems ? ` (${problems} problems to look at)` : ''}`);
}

main();
