// Where each item of a map is drawn: a placement per item, from longitude
// and latitude to screen pixels, that holds the whole item inside its zone.
// An inset's item is fitted into its frame on a projection of its own. Any
// other item is drawn by the main projection, scaled and moved into its
// zone (fitItem); items whose zones the map chooses itself are laid out
// first, around the fixed zones and the callouts' boxes (layoutZones).
'use strict';

const { albers } = require('./projection');
const { ringPoints } = require('./topology');
const { ringArea } = require('./simplify');
const { fitItem, boxOf } = require('./fit_item');
const { layoutZones } = require('./layout_zones');

const kAspect = 1 / 1.2;   // a 320x200 pixel is 1.2 times as tall as it is wide on a 4:3 screen
const kIsland = 0.02;      // an island smaller than this share of an item's largest part does not size it
const kMaxAspect = 1.25;   // how much more one way than the other an item may be scaled

const rect = ([x1, y1, x2, y2]) => ({ x1, y1, x2, y2 });
const intersect = (a, b) => ({ x1: Math.max(a.x1, b.x1), y1: Math.max(a.y1, b.y1), x2: Math.min(a.x2, b.x2), y2: Math.min(a.y2, b.y2) });
const zoneMiddle = (z) => [(z.x1 + z.x2 + 1) / 2, (z.y1 + z.y2 + 1) / 2];
const markerOf = (i) => ({ x: i.markerX, y: i.markerY, w: i.markerSize[0], h: i.markerSize[1] });

// A projection fitted so that the box of `rings` fills `frame` less
// `margin`, centred, keeping the projection's shapes.
function fitIntoFrame(project, rings, frame, margin) {
    const box = boxOf(rings.map((r) => r.map(project)));
    const w = frame.x2 - frame.x1 + 1 - 2 * margin, h = frame.y2 - frame.y1 + 1 - 2 * margin;
    const s = Math.min(w / (box.x2 - box.x1), h / ((box.y2 - box.y1) * kAspect));
    const [cx, cy] = zoneMiddle(frame);
    const mx = (box.x1 + box.x2) / 2, my = (box.y1 + box.y2) / 2;
    return (ll) => {
        const [x, y] = project(ll);
        return [cx + s * (x - mx), cy - s * kAspect * (y - my)];
    };
}

// An inset's placement: its frame (the item's zone) less a margin, moved so
// that the pinned point lies under the marker.
function insetPlacement(inset, item, lonLatRings) {
    const fitted = fitIntoFrame(albers(inset.projection), lonLatRings, item.zone, inset.margin);
    const [px, py] = fitted(inset.pin);
    const mx = item.markerX + item.markerSize[0] / 2, my = item.markerY + item.markerSize[1] / 2;
    return (ll) => {
        const [x, y] = fitted(ll);
        return [x + mx - px, y + my - py];
    };
}

// `shapes` [{ item, kind, outers }] (kind: 'inset', 'callout', 'chosen' or
// 'fixed'; outers: outer rings as arc references); `main` the main
// projection. Returns a Map from item name to { t, zone, carries, pad }: t
// the placement, zone the rectangle it draws in, carries whether the land
// follows it, pad the marker when the item had to be shaped to hold it.
// `log` collects what is worth telling.
function placeItems(cfg, shapes, arcs, main, quit, log) {
    const lonLat = (outers) => outers.map((r) => ringPoints(r, arcs));
    const projected = (outers) => lonLat(outers).map((r) => r.map(main));
    // The rings that decide an item's size: small islands leave the rest of
    // it the room (they are drawn if they fall inside the zone).
    const sizing = (rings) => {
        const largest = Math.max(...rings.map(ringArea));
        return rings.filter((r) => ringArea(r) >= largest * kIsland);
    };
    const placeInZone = (item, rings, zone, marker) => {
        const fit = fitItem(sizing(rings), zone, { marker, maxAspect: cfg.stretch?.[item.name] || kMaxAspect });
        if (fit.off) log.push(`${item.name} is padded under its marker (${Math.round(100 * fit.off)}% of it off the outline)`);
        return { t: (ll) => fit.transform(main(ll)), zone, carries: true, pad: fit.off ? marker : null };
    };

    const placed = new Map();
    for (const { item, kind, outers } of shapes) {
        if (kind === 'inset') placed.set(item.name, { t: insetPlacement(cfg.insets[item.name], item, lonLat(outers)), zone: item.zone });
        if (kind === 'fixed') placed.set(item.name, placeInZone(item, projected(outers), intersect(item.zone, rect(cfg.panel)), markerOf(item)));
    }
    const chosen = shapes.filter((s) => s.kind === 'chosen');
    if (chosen.length) {
        // Clear of every zone taken, and of each callout box with the
        // outline drawn round it.
        const taken = [...placed.values()].map((p) => p.zone);
        taken.push(quit, ...Object.values(cfg.callouts || {}).map(({ box: [x1, y1, x2, y2] }) => rect([x1 - 1, y1 - 1, x2 + 1, y2 + 1])));
        const rects = layoutZones(chosen.map((s) => sizing(projected(s.outers))), taken, cfg.panel, cfg.gap);
        chosen.forEach((s, i) => placed.set(s.item.name, placeInZone(s.item, projected(s.outers), rects[i], null)));
    }
    return placed;
}

module.exports = { placeItems, zoneMiddle, rect, intersect };
