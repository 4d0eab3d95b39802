// TopoJSON reading: the arcs of a topology as longitude/latitude points, and
// the features of one object as rings of arc references, so that a border
// two features share stays one arc through every later step.
'use strict';

// The arcs of `topology`, each an array of [lon, lat] points.
function decodeArcs(topology) {
    const t = topology.transform;
    return topology.arcs.map((arc) => {
        let x = 0, y = 0;
        return arc.map(([dx, dy]) => {
            x += dx;
            y += dy;
            return t ? [x * t.scale[0] + t.translate[0], y * t.scale[1] + t.translate[1]] : [dx, dy];
        });
    });
}

// A ring as arc references: index i for arc i forwards, ~i for arc i backwards.
function polygonsOf(geometry) {
    if (geometry.type === 'Polygon') return [geometry.arcs];
    if (geometry.type === 'MultiPolygon') return geometry.arcs;
    return [];
}

// The features of `object`, by their `name` property: { name, polygons }
// where a polygon is an array of rings (the first the outer one).
function features(topology, objectName) {
    const byName = new Map();
    for (const g of topology.objects[objectName].geometries) {
        byName.set(g.properties.name, { name: g.properties.name, id: g.id, polygons: polygonsOf(g) });
    }
    return byName;
}

// The points of a ring from its arc references, with the point two arcs
// share taken once.
function ringPoints(ring, arcs) {
    const points = [];
    for (const ref of ring) {
        const forward = ref >= 0;
        const arc = arcs[forward ? ref : ~ref];
        const ordered = forward ? arc : arc.slice().reverse();
        for (let i = points.length ? 1 : 0; i < ordered.length; ++i) points.push(ordered[i]);
    }
    return points;
}

module.exports = { decodeArcs, features, ringPoints };
