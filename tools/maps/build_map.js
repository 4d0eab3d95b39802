// One map of the quiz in screen pixels, from an atlas and the map's
// settings (map_config.js): every item drawn inside its zone by a placement
// of its own (place_items.js), so that a finger anywhere on a drawn item
// lands in its zone; the land around and between the items; the callouts'
// boxes and leaders; the graticule.
//
// The land follows the items: its coast is the items' coast, a border two
// items share runs halfway between where the two draw it, so the gaps the
// placements open between neighbours fill with land, drawn as a border.
'use strict';

const fs = require('fs');
const path = require('path');
const { albers, fitScaleShift, displacementField } = require('./projection');
const { decodeArcs, features, ringPoints } = require('./topology');
const { simplify, clipRing, roundRing, ringArea } = require('./simplify');
const { boxOf } = require('./fit_item');
const { placeItems, zoneMiddle, rect, intersect } = require('./place_items');

const kAspect = 1 / 1.2;   // a 320x200 pixel is 1.2 times as tall as it is wide on a 4:3 screen
const kTolerance = 0.35;   // pixels a simplified border may stray
const kMinArea = 1.5;      // rings smaller than this (square pixels) are left out
const kBetween = 255;      // the item number of a ring of land between items

// The main projection of a map: the cone, scaled and shifted onto the
// anchors, then shrunk by `zoom` about their middle (nearer the size the
// items are drawn at in their zones). An anchor is [item, lon, lat]: a point
// on the ground that goes to the middle of the item's zone. Longitudes past
// the far side of the globe continue eastwards, so a ring cut at 180
// degrees (Chukotka) stays one simple ring on the cone.
function mainProjection(cfg, items) {
    const cone = albers(cfg.projection);
    const base = ([lon, lat]) => cone([lon < cfg.projection.lon0 - 180 ? lon + 360 : lon, lat]);
    const fitted = cfg.fit.map(([name, lon, lat]) => {
        const item = items.find((i) => i.name === name);
        if (!item) throw new Error(`${name} is not in ${cfg.table}`);
        return { from: base([lon, lat]), to: zoneMiddle(item.zone) };
    });
    const scale = fitScaleShift(fitted.map((f) => f.from), fitted.map((f) => f.to), kAspect);
    const zoom = cfg.zoom || 1;
    const centre = [0, 1].map((i) => fitted.reduce((sum, f) => sum + f.to[i], 0) / fitted.length);
    return (ll) => scale(base(ll)).map((v, i) => centre[i] + zoom * (v - centre[i]));
}

// Where the rest goes (the land, the callouts' items, the graticule): a
// point of a placed item's outline where the item's placement draws it, a
// point two items share halfway between the two, a point of the land that
// stays (countries far from the quiz's, `cfg.stay`) where the main
// projection puts it, any other point with a displacement field through all
// of those.
function followItems(cfg, shapes, placed, byName, arcs, main, touchesView) {
    const held = new Map();  // "lon,lat" -> { from, sum, n, still }
    const hold = (rings, t) => {
        for (const ring of rings)
            for (const ll of ringPoints(ring, arcs)) {
                const key = `${ll[0]},${ll[1]}`;
                if (!held.has(key)) held.set(key, { from: main(ll), sum: [0, 0], n: 0, still: !t });
                const h = held.get(key);
                if (h.still) continue;
                const [x, y] = t(ll);
                h.sum = [h.sum[0] + x, h.sum[1] + y];
                ++h.n;
            }
    };
    for (const name of cfg.stay || [])
        hold(byName.get(name).polygons.map((poly) => poly[0]).filter((r) => touchesView(ringPoints(r, arcs))), null);
    for (const { item, outers } of shapes) if (placed.get(item.name)?.carries) hold(outers, placed.get(item.name).t);
    const exact = new Map(), from = [], to = [];
    for (const [key, h] of held) {
        const at = h.still ? h.from : [h.sum[0] / h.n, h.sum[1] / h.n];
        exact.set(key, at);
        from.push(h.from);
        to.push(at);
    }
    const field = displacementField(from, to, cfg.reach);
    return (ll) => exact.get(`${ll[0]},${ll[1]}`) || field(main(ll));
}

// The graticule every 10 degrees where it crosses the panel, following the
// land.
function graticuleOf(panel, main, rest) {
    const graticule = [];
    for (let lon = -180; lon <= 180; lon += 10) graticule.push(Array.from({ length: 161 }, (_, i) => [lon, -10 + i * 0.5]));
    for (let lat = 0; lat <= 80; lat += 10) graticule.push(Array.from({ length: 721 }, (_, i) => [-180 + i * 0.5, lat]));
    const inPanel = ([x, y]) => x >= panel.x1 && x <= panel.x2 && y >= panel.y1 && y <= panel.y2;
    const lines = [];
    for (const g of graticule) {
        let run = [];
        const flush = () => {
            if (run.length > 1) lines.push(simplify(run, 0.3).map((p) => p.map(Math.round)));
            run = [];
        };
        for (const ll of g) {
            const p = inPanel(main(ll)) ? rest(ll) : null;
            if (p && inPanel(p)) run.push(p);
            else flush();
        }
        flush();
    }
    return lines;
}

// The callouts: box, label, and a leader from the middle of the box's side
// facing the item to the item's point.
function calloutsOf(cfg, items, rest) {
    return Object.entries(cfg.callouts || {}).map(([name, c]) => {
        const box = rect(c.box);
        const to = rest(c.to).map(Math.round);
        const [cx, cy] = [(box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2];
        const from = Math.abs(to[0] - cx) * (box.y2 - box.y1) >= Math.abs(to[1] - cy) * (box.x2 - box.x1)
            ? [to[0] < cx ? box.x1 : box.x2, Math.round(cy)] : [Math.round(cx), to[1] < cy ? box.y1 : box.y2];
        return { item: items.findIndex((i) => i.name === name) + 1, box: c.box, from, to, label: c.label };
    });
}

// `items` as read from the section's table. Returns { rings, callouts,
// lines, zones }: rings { item (0 land that is no item, kBetween land
// between items, else the item's number), points } in the order they are
// drawn; zones the zone chosen for each item the map lays out itself.
function buildMap(cfg, atlasDir, items, quit) {
    const topo = JSON.parse(fs.readFileSync(path.join(atlasDir, cfg.atlas), 'utf8'));
    const arcs = decodeArcs(topo);
    const byName = features(topo, cfg.object);
    const main = mainProjection(cfg, items);
    const log = [];

    const inView = ([lon, lat]) => !cfg.view ||
        (lon >= cfg.view.lon[0] && lon <= cfg.view.lon[1] && lat >= cfg.view.lat[0] && lat <= cfg.view.lat[1]);
    // Land whose box meets the view (the rest, Antarctica above all, would
    // wrap around the cone).
    const touchesView = (ring) => {
        if (!cfg.view) return true;
        const lons = ring.map((p) => p[0]), lats = ring.map((p) => p[1]);
        return Math.max(...lons) >= cfg.view.lon[0] && Math.min(...lons) <= cfg.view.lon[1] &&
            Math.max(...lats) >= cfg.view.lat[0] && Math.min(...lats) <= cfg.view.lat[1];
    };

    // Each item's outer rings as arc references (holes are too small to show).
    const kindOf = (name) => (cfg.insets?.[name] ? 'inset' : cfg.callouts?.[name] ? 'callout'
        : cfg.chosen?.includes(name) ? 'chosen' : 'fixed');
    const shapes = items.map((item) => {
        const names = [cfg.names?.[item.name] || item.name,
            ...Object.entries(cfg.merge || {}).filter(([, to]) => to === item.name).map(([from]) => from)];
        const inset = cfg.insets?.[item.name];
        const outers = [];
        for (const n of names) {
            const f = byName.get(n);
            if (!f) throw new Error(`${n} is not in ${cfg.atlas}`);
            for (const poly of f.polygons) {
                const first = ringPoints(poly[0], arcs)[0];
                if (inset ? inset.keep(first) : inView(first)) outers.push(poly[0]);
            }
        }
        return { item, kind: kindOf(item.name), outers };
    });
    const placed = placeItems(cfg, shapes, arcs, main, quit, log);
    const rest = followItems(cfg, shapes, placed, byName, arcs, main, touchesView);

    // Arcs placed and simplified once per placement, so a border two rings
    // of one placement share is the same line on both sides.
    const arcCache = new Map();
    const screenRing = (ring, key, t) => {
        const points = [];
        for (const ref of ring) {
            const index = ref >= 0 ? ref : ~ref;
            const id = `${index}:${key}`;
            if (!arcCache.has(id)) arcCache.set(id, simplify(arcs[index].map(t), kTolerance));
            const line = ref >= 0 ? arcCache.get(id) : arcCache.get(id).slice().reverse();
            for (let i = points.length ? 1 : 0; i < line.length; ++i) points.push(line[i]);
        }
        return points;
    };
    const rings = [];
    const add = (item, points) => {
        if (points.length >= 3 && ringArea(points) >= kMinArea) rings.push({ item, points });
    };

    // The items, each cut to its zone; a small island beyond the zone is
    // left out rather than cut, and the land leaves it out too.
    const arcSet = (ring) => ring.map((ref) => (ref >= 0 ? ref : ~ref)).sort((a, b) => a - b).join(',');
    const leftOut = new Set();
    const zones = new Map();
    shapes.forEach(({ item, kind, outers }, k) => {
        const p = placed.get(item.name);
        if (!p) return;  // a callout's item: drawn as land, touched at its box
        const drawn = outers.map((ring) => screenRing(ring, item.name, p.t));
        const largest = Math.max(...drawn.map(ringArea));
        const first = rings.length;
        drawn.forEach((screen, r) => {
            const box = boxOf([screen]);
            const z = p.zone;
            if ((box.x1 < z.x1 - 0.5 || box.x2 > z.x2 + 0.5 || box.y1 < z.y1 - 0.5 || box.y2 > z.y2 + 0.5) && ringArea(screen) < largest / 4) {
                if (ringArea(screen) >= kMinArea) log.push(`${item.name}: an island of ${Math.round(ringArea(screen))} px at ${box.x1.toFixed(0)},${box.y1.toFixed(0)} left out`);
                leftOut.add(arcSet(outers[r]));
                return;
            }
            add(k + 1, roundRing(clipRing(screen, z.x1, z.y1, z.x2, z.y2)));
        });
        if (p.pad) {
            // The marker with a pixel round it, inside the zone.
            const m = intersect({ x1: p.pad.x - 1, y1: p.pad.y - 1, x2: p.pad.x + p.pad.w, y2: p.pad.y + p.pad.h }, p.zone);
            add(k + 1, [[m.x1, m.y1], [m.x2, m.y1], [m.x2, m.y2], [m.x1, m.y2]]);
        }
        if (kind === 'chosen') zones.set(item.name, boxOf(rings.slice(first).map((r) => r.points)));
    });

    // The land, and over it each placed item's outline as the land follows
    // it: out to halfway to its neighbours, the land between items.
    const followed = (ring) => roundRing(clipRing(screenRing(ring, 'land', rest), ...cfg.panel));
    for (const g of topo.objects[cfg.land].geometries)
        for (const poly of g.type === 'Polygon' ? [g.arcs] : g.arcs) {
            const lonLat = ringPoints(poly[0], arcs);
            if (!touchesView(lonLat) || Object.values(cfg.insets || {}).some((i) => i.keep(lonLat[0]))) continue;
            if (!leftOut.has(arcSet(poly[0]))) add(0, followed(poly[0]));
        }
    for (const { item, outers } of shapes)
        if (placed.get(item.name)?.carries)
            for (const ring of outers) if (!leftOut.has(arcSet(ring))) add(kBetween, followed(ring));
    const layer = (ring) => (ring.item === 0 ? 0 : ring.item === kBetween ? 1 : 2);
    rings.sort((a, b) => layer(a) - layer(b));

    for (const line of log) console.log(`${cfg.table}: ${line}`);
    return { rings, callouts: calloutsOf(cfg, items, rest), lines: graticuleOf(rect(cfg.panel), main, rest), zones };
}

module.exports = { buildMap, kBetween };
