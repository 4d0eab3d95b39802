// Rectangles for the items whose zones the map chooses itself: each starts
// as the box around the item as drawn and gives way where it meets another
// or a rectangle already taken (a fixed zone, a callout box, an inset, the
// quit zone): the two facing sides draw back along the way that loses less,
// the longer one further, until no two overlap; then each grows back
// towards its box where the others left room. Each item is then fitted
// into its rectangle, and its zone is the box around what is drawn.
'use strict';

const { boxOf } = require('./fit_item');

// How far `a` and `b` overlap along x and along y, with `gap` pixels kept
// between them (both positive: they overlap).
function overlapOf(a, b, gap) {
    return [Math.min(a.x2, b.x2) - Math.max(a.x1, b.x1) + gap, Math.min(a.y2, b.y2) - Math.max(a.y1, b.y1) + gap];
}

// `a` draws back by `by` from `b` along `axis` ('x' or 'y'): the side of `a`
// facing `b`'s middle.
function drawBack(a, b, axis, by) {
    const [lo, hi] = axis === 'x' ? ['x1', 'x2'] : ['y1', 'y2'];
    if ((a[lo] + a[hi]) / 2 <= (b[lo] + b[hi]) / 2) a[hi] -= by;
    else a[lo] += by;
}

// The axis along which drawing back loses less of `a` and `b` together.
function cheaperAxis(a, b, [ox, oy]) {
    const lossX = ox * ((a.y2 - a.y1) + (b.y2 - b.y1)), lossY = oy * ((a.x2 - a.x1) + (b.x2 - b.x1));
    return lossX <= lossY ? 'x' : 'y';
}

// `rings` per open item (screen pixels); `taken` rectangles {x1, y1, x2, y2}
// nothing may overlap; `panel` [x1, y1, x2, y2]. Returns one integer
// rectangle per item, `gap` pixels apart.
function layoutZones(rings, taken, panel, gap = 1) {
    const rects = rings.map((r) => boxOf(r));
    for (let round = 0; round < 500; ++round) {
        let moved = false;
        for (const a of rects) {
            a.x1 = Math.max(a.x1, panel[0]); a.y1 = Math.max(a.y1, panel[1]);
            a.x2 = Math.min(a.x2, panel[2]); a.y2 = Math.min(a.y2, panel[3]);
            for (const t of taken) {
                const o = overlapOf(a, t, gap);
                if (o[0] <= 0 || o[1] <= 0) continue;
                const axis = o[0] * (a.y2 - a.y1) <= o[1] * (a.x2 - a.x1) ? 'x' : 'y';
                drawBack(a, t, axis, axis === 'x' ? o[0] : o[1]);
                moved = true;
            }
        }
        for (let i = 0; i < rects.length; ++i)
            for (let j = i + 1; j < rects.length; ++j) {
                const a = rects[i], b = rects[j];
                const o = overlapOf(a, b, gap);
                if (o[0] <= 0 || o[1] <= 0) continue;
                const axis = cheaperAxis(a, b, o);
                const [la, lb] = axis === 'x' ? [a.x2 - a.x1, b.x2 - b.x1] : [a.y2 - a.y1, b.y2 - b.y1];
                const by = axis === 'x' ? o[0] : o[1];
                drawBack(a, b, axis, (by * la) / (la + lb));
                drawBack(b, a, axis, (by * lb) / (la + lb));
                moved = true;
            }
        if (!moved) break;
    }
    // Whole pixels inside what was found, then each side grown back a pixel
    // at a time towards the item's box while it meets nothing.
    const whole = rects.map((r) => ({ x1: Math.ceil(r.x1), y1: Math.ceil(r.y1), x2: Math.floor(r.x2), y2: Math.floor(r.y2) }));
    const boxes = rings.map((r) => boxOf(r));
    const clear = (r, i) => r.x1 >= panel[0] && r.y1 >= panel[1] && r.x2 <= panel[2] && r.y2 <= panel[3] &&
        taken.every((t) => Math.min(overlapOf(r, t, gap)[0], overlapOf(r, t, gap)[1]) <= 0) &&
        whole.every((o, j) => j === i || Math.min(overlapOf(r, o, gap)[0], overlapOf(r, o, gap)[1]) <= 0);
    for (let grown = true; grown; ) {
        grown = false;
        whole.forEach((r, i) => {
            const b = boxes[i];
            for (const [side, step, limit] of [['x1', -1, b.x1], ['y1', -1, b.y1], ['x2', 1, b.x2], ['y2', 1, b.y2]]) {
                if (step < 0 ? r[side] - 1 < limit : r[side] + 1 > limit) continue;
                const trial = { ...r, [side]: r[side] + step };
                if (clear(trial, i)) { r[side] = trial[side]; grown = true; }
            }
        });
    }
    return whole;
}

module.exports = { layoutZones };
