// Line simplification (Douglas-Peucker) and polygon clipping to a
// rectangle, in screen pixels.
'use strict';

// The points of `line` that keep it within `tolerance` pixels, first and
// last always kept.
function simplify(line, tolerance) {
    if (line.length < 3) return line.slice();
    const keep = new Uint8Array(line.length);
    keep[0] = keep[line.length - 1] = 1;
    const stack = [[0, line.length - 1]];
    while (stack.length) {
        const [a, b] = stack.pop();
        const [ax, ay] = line[a], [bx, by] = line[b];
        const len = Math.hypot(bx - ax, by - ay);
        let worst = -1, far = 0;
        for (let i = a + 1; i < b; ++i) {
            const [px, py] = line[i];
            const d = len === 0 ? Math.hypot(px - ax, py - ay) : Math.abs((bx - ax) * (ay - py) - (ax - px) * (by - ay)) / len;
            if (d > far) {
                far = d;
                worst = i;
            }
        }
        if (far > tolerance) {
            keep[worst] = 1;
            stack.push([a, worst], [worst, b]);
        }
    }
    return line.filter((_, i) => keep[i]);
}

// A ring clipped to the rectangle [x1, x2] x [y1, y2] (Sutherland-Hodgman).
function clipRing(ring, x1, y1, x2, y2) {
    const edges = [
        [(p) => p[0] >= x1, (p, q) => [x1, p[1] + ((q[1] - p[1]) * (x1 - p[0])) / (q[0] - p[0])]],
        [(p) => p[0] <= x2, (p, q) => [x2, p[1] + ((q[1] - p[1]) * (x2 - p[0])) / (q[0] - p[0])]],
        [(p) => p[1] >= y1, (p, q) => [p[0] + ((q[0] - p[0]) * (y1 - p[1])) / (q[1] - p[1]), y1]],
        [(p) => p[1] <= y2, (p, q) => [p[0] + ((q[0] - p[0]) * (y2 - p[1])) / (q[1] - p[1]), y2]],
    ];
    let out = ring;
    for (const [inside, cut] of edges) {
        const input = out;
        out = [];
        for (let i = 0; i < input.length; ++i) {
            const p = input[i], q = input[(i + 1) % input.length];
            if (inside(p)) {
                out.push(p);
                if (!inside(q)) out.push(cut(p, q));
            } else if (inside(q)) {
                out.push(cut(p, q));
            }
        }
        if (!out.length) break;
    }
    return out;
}

// Integer points, with repeats and points on a straight run dropped.
function roundRing(ring) {
    const out = [];
    for (const [x, y] of ring) {
        const p = [Math.round(x), Math.round(y)];
        const last = out[out.length - 1];
        if (!last || last[0] !== p[0] || last[1] !== p[1]) out.push(p);
    }
    while (out.length > 1 && out[0][0] === out[out.length - 1][0] && out[0][1] === out[out.length - 1][1]) out.pop();
    // Drop middle points of straight runs.
    for (let i = 0; out.length > 3 && i < out.length; ) {
        const a = out[(i + out.length - 1) % out.length], b = out[i], c = out[(i + 1) % out.length];
        if ((b[0] - a[0]) * (c[1] - a[1]) === (b[1] - a[1]) * (c[0] - a[0])) out.splice(i, 1);
        else ++i;
    }
    return out;
}

function ringArea(ring) {
    let a = 0;
    for (let i = 0; i < ring.length; ++i) {
        const [x1, y1] = ring[i], [x2, y2] = ring[(i + 1) % ring.length];
        a += x1 * y2 - x2 * y1;
    }
    return Math.abs(a) / 2;
}

module.exports = { simplify, clipRing, roundRing, ringArea };
