// The map quiz's item tables as the section declares them
// (demo/sections/maps/map_items.h): rows {"Name", {x1, x2, y1, y2}, markerX,
// markerY, image}, and the marker images' sizes.
'use strict';

function readMarkerSizes(header) {
    const body = header.match(/kMarkerSizes\{\{([^;]*)\}\};/)[1];
    return [...body.matchAll(/\{(\d+),\s*(\d+)\}/g)].map((m) => [+m[1], +m[2]]);
}

function readItems(header, table) {
    const start = header.indexOf(`${table}{{`);
    if (start < 0) throw new Error(`no table ${table}`);
    const body = header.slice(start, header.indexOf('}};', start));
    const sizes = readMarkerSizes(header);
    const rows = [...body.matchAll(/\{"([^"]+)",\s*\{(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\},\s*(\d+),\s*(\d+),\s*(\d+)\}/g)];
    return rows.map((m) => {
        const [x1, x2, y1, y2, markerX, markerY, marker] = m.slice(2).map(Number);
        return { name: m[1], zone: { x1, x2, y1, y2 }, markerX, markerY, marker, markerSize: marker ? sizes[marker - 1] : null };
    });
}

function readZone(header, name) {
    const m = header.match(new RegExp(`${name}\\{(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)\\}`));
    if (!m) throw new Error(`no zone ${name}`);
    const [x1, x2, y1, y2] = m.slice(1).map(Number);
    return { x1, x2, y1, y2 };
}

module.exports = { readItems, readZone, readMarkerSizes };
