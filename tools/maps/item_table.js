// The map quiz's item tables as the section declares them
// (demo/sections/maps/map_items.h): rows {"Name", {x1, x2, y1, y2}, markerX,
// markerY, image}, and the marker images' sizes; and the rows of the items
// whose zones a map chooses, written back.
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

const rowPattern = (name) => new RegExp(`\\{"${name.replace(/[&]/g, '\\$&')}",\\s*\\{[^}]*\\},[^}]*\\}`);

// `header` with the rows of `items` (name, zone, marker) rewritten in table
// `table`.
function writeRows(header, table, items) {
    const start = header.indexOf(`${table}{{`);
    const end = header.indexOf('}};', start);
    let body = header.slice(start, end);
    for (const i of items) {
        const row = `{"${i.name}", {${i.zone.x1}, ${i.zone.x2}, ${i.zone.y1}, ${i.zone.y2}}, ${i.markerX}, ${i.markerY}, ${i.marker}}`;
        if (!rowPattern(i.name).test(body)) throw new Error(`no row ${i.name} in ${table}`);
        body = body.replace(rowPattern(i.name), row);
    }
    return header.slice(0, start) + body + header.slice(end);
}

module.exports = { readItems, readZone, readMarkerSizes, writeRows };
