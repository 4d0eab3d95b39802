// One item of a map placed in its zone: its outline, as the main projection
// draws it, scaled (a little more one way than the other if that lets it
// grow) and moved so that all of it lies in the zone and as much as
// possible of its marker lies on it. Largest first; among placements of one
// size, the one nearest the zone's middle.
'use strict';

function boxOf(rings) {
    let x1 = Infinity, y1 = Infinity, x2 = -Infinity, y2 = -Infinity;
    for (const ring of rings)
        for (const [x, y] of ring) {
            x1 = Math.min(x1, x); x2 = Math.max(x2, x);
            y1 = Math.min(y1, y); y2 = Math.max(y2, y);
        }
    return { x1, y1, x2, y2 };
}

// The item as a fine grid of cells over its box (even-odd per ring, by
// each cell's middle), for asking quickly whether a point lies on it.
function maskOf(rings, box) {
    const per = Math.max(2, Math.min(8, Math.floor(Math.sqrt(400000 / ((box.x2 - box.x1 + 1) * (box.y2 - box.y1 + 1))))));
    const w = Math.ceil((box.x2 - box.x1) * per) + 1, h = Math.ceil((box.y2 - box.y1) * per) + 1;
    const cells = new Uint8Array(w * h);
    for (const ring of rings)
        for (let row = 0; row < h; ++row) {
            const y = box.y1 + (row + 0.5) / per;
            const xs = [];
            for (let i = 0, j = ring.length - 1; i < ring.length; j = i++) {
                const [xi, yi] = ring[i], [xj, yj] = ring[j];
                if ((yi > y) !== (yj > y)) xs.push(xi + ((y - yi) * (xj - xi)) / (yj - yi));
            }
            xs.sort((a, b) => a - b);
            for (let k = 0; k + 1 < xs.length; k += 2) {
                const from = Math.max(0, Math.ceil((xs[k] - box.x1) * per - 0.5));
                const to = Math.min(w, Math.ceil((xs[k + 1] - box.x1) * per - 0.5));
                for (let col = from; col < to; ++col) cells[row * w + col] ^= 1;
            }
        }
    return ([x, y]) => {
        const col = Math.floor((x - box.x1) * per), row = Math.floor((y - box.y1) * per);
        return col >= 0 && row >= 0 && col < w && row < h && cells[row * w + col] === 1;
    };
}

// Points all over the marker's pixels and half a pixel around them: the
// item should hold them all, so that it still holds the marker once its
// outline is simplified to whole pixels.
function markerProbes(marker) {
    const probes = [];
    if (!marker) return probes;
    for (let y = marker.y - 0.5; y <= marker.y + marker.h + 0.5; y += 0.5)
        for (let x = marker.x - 0.5; x <= marker.x + marker.w + 0.5; x += 0.5) probes.push([x, y]);
    return probes;
}

// Fits `rings` (screen pixels of the main projection) into `zone` (inclusive
// pixels: outline points may lie from x1 to x2). `marker` {x, y, w, h} or
// null; `maxAspect` how much more one way than the other the item may be
// scaled. A placement that leaves part of the marker off the item loses in
// proportion. Returns { off, transform }: `off` the share of the marker's
// probe points off the item (0 for a placement that holds it).
function fitItem(rings, zone, { marker = null, maxAspect = 1.2 } = {}) {
    const box = boxOf(rings);
    const bw = Math.max(box.x2 - box.x1, 1e-6), bh = Math.max(box.y2 - box.y1, 1e-6);
    const zw = zone.x2 - zone.x1, zh = zone.y2 - zone.y1;
    const sxMax = zw / bw, syMax = zh / bh;
    // Scale pairs, largest area first, a squarer one ahead of a longer one of
    // nearly the same area.
    const pairs = [];
    for (let i = 0; i < 40; ++i)
        for (let j = 0; j < 40; ++j) {
            const sx = sxMax * 0.96 ** i, sy = syMax * 0.96 ** j;
            const ratio = sx / sy;
            if (ratio > maxAspect || ratio < 1 / maxAspect) continue;
            pairs.push({ sx, sy, size: sx * sy * (1 - 0.5 * Math.abs(Math.log(ratio))) });
        }
    pairs.sort((a, b) => b.size - a.size);
    const probes = markerProbes(marker);
    const onItem = maskOf(rings, box);
    const mid = [(zone.x1 + zone.x2) / 2, (zone.y1 + zone.y2) / 2];
    let best = null;
    for (const { sx, sy, size } of pairs) {
        if (best && size <= best.score) break;
        const w = sx * bw, h = sy * bh;
        // Where its top-left corner may go, nearest the zone's middle first.
        const spots = [];
        for (let ox = zone.x1; ox + w <= zone.x2 + 1e-9; ox += 0.5)
            for (let oy = zone.y1; oy + h <= zone.y2 + 1e-9; oy += 0.5)
                spots.push([ox, oy, Math.hypot(ox + w / 2 - mid[0], oy + h / 2 - mid[1])]);
        spots.sort((a, b) => a[2] - b[2]);
        for (const [ox, oy] of spots) {
            const limit = best ? Math.floor((1 - best.score / size) * probes.length) : probes.length;
            let off = 0;
            for (const [x, y] of probes)
                if (!onItem([box.x1 + (x - ox) / sx, box.y1 + (y - oy) / sy]) && ++off > limit) break;
            if (off > limit) continue;
            const share = probes.length ? off / probes.length : 0;
            const score = size * (1 - share);
            if (!best || score > best.score)
                best = { score, off: share, sx, sy, transform: ([x, y]) => [ox + sx * (x - box.x1), oy + sy * (y - box.y1)] };
            if (!off) break;
        }
    }
    return best;
}

module.exports = { fitItem, boxOf };
