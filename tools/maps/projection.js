// Map projections and fits: the Albers equal-area conic, a least-squares
// affine map from projected points onto screen anchors, and a gentle
// rubber-sheet warp that moves the anchors the rest of the way.
'use strict';

const rad = Math.PI / 180;

// Albers equal-area conic with standard parallels `p1`, `p2`, centred on
// (`lon0`, `lat0`); returns (lon, lat) -> [x, y] with y to the north.
function albers({ p1, p2, lon0, lat0 }) {
    const s1 = Math.sin(p1 * rad), s2 = Math.sin(p2 * rad);
    const n = (s1 + s2) / 2;
    const c = Math.cos(p1 * rad) ** 2 + 2 * n * s1;
    const rho0 = Math.sqrt(c - 2 * n * Math.sin(lat0 * rad)) / n;
    return ([lon, lat]) => {
        const rho = Math.sqrt(c - 2 * n * Math.sin(lat * rad)) / n;
        const theta = n * (lon - lon0) * rad;
        return [rho * Math.sin(theta), rho0 - rho * Math.cos(theta)];
    };
}

// Solves the small linear system a x = b (Gaussian elimination with
// partial pivoting); a is n x n.
function solve(a, b) {
    const n = b.length;
    const m = a.map((row, i) => [...row, b[i]]);
    for (let col = 0; col < n; ++col) {
        let pivot = col;
        for (let r = col + 1; r < n; ++r) if (Math.abs(m[r][col]) > Math.abs(m[pivot][col])) pivot = r;
        [m[col], m[pivot]] = [m[pivot], m[col]];
        if (Math.abs(m[col][col]) < 1e-12) throw new Error('singular system');
        for (let r = 0; r < n; ++r) {
            if (r === col) continue;
            const f = m[r][col] / m[col][col];
            for (let k = col; k <= n; ++k) m[r][k] -= f * m[col][k];
        }
    }
    return m.map((row, i) => row[n] / row[i]);
}

// The screen map sx = s x + cx, sy = -s k y + cy that puts projected points
// `from` closest (least squares, weights `w`) onto screen points `to`, with
// the pixel aspect `k` fixed: the picture keeps the projection's shapes.
function fitScaleShift(from, to, k, w = from.map(() => 1)) {
    // Unknowns s, cx, cy; rows for x and for y.
    const ata = [[0, 0, 0], [0, 0, 0], [0, 0, 0]], atb = [0, 0, 0];
    const add = (row, value, weight) => {
        for (let i = 0; i < 3; ++i) {
            atb[i] += weight * row[i] * value;
            for (let j = 0; j < 3; ++j) ata[i][j] += weight * row[i] * row[j];
        }
    };
    from.forEach(([x, y], i) => {
        add([x, 1, 0], to[i][0], w[i]);
        add([-k * y, 0, 1], to[i][1], w[i]);
    });
    const [s, cx, cy] = solve(ata, atb);
    return ([x, y]) => [s * x + cx, -s * k * y + cy];
}

// A smooth displacement field through the anchors: each anchor's residual
// spread by a Gaussian of radius `radius`, solved so that every anchor
// lands on its target, then damped by `strength` (1: exactly). The field is
// a small deformation of the plane when the residuals are small against the
// radius, so shared borders stay shared and nothing folds.
function rubberSheet(anchors, targets, radius, strength = 1) {
    const n = anchors.length;
    const kernel = (a, b) => Math.exp(-((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) / (radius * radius));
    const k = anchors.map((a) => anchors.map((b) => kernel(a, b)));
    // A little regularisation keeps close anchors from fighting.
    for (let i = 0; i < n; ++i) k[i][i] += 0.001;
    const wx = solve(k, anchors.map((a, i) => targets[i][0] - a[0]));
    const wy = solve(k, anchors.map((a, i) => targets[i][1] - a[1]));
    return ([x, y]) => {
        let dx = 0, dy = 0;
        for (let i = 0; i < n; ++i) {
            const g = kernel([x, y], anchors[i]);
            dx += wx[i] * g;
            dy += wy[i] * g;
        }
        return [x + strength * dx, y + strength * dy];
    };
}

module.exports = { albers, fitScaleShift, rubberSheet, solve };

// A magnifying glass at `centre`: points within `inner` pixels are moved
// out by `factor`, the ring out to `outer` blends back to no change. The
// distance from the centre still grows with the distance before, so the
// glass is one-to-one and shared borders stay shared.
function magnifier(centre, factor, inner, outer) {
    // r -> new r: factor r inside, then a straight blend that meets r at `outer`.
    const grown = factor * inner;
    return ([x, y]) => {
        const dx = x - centre[0], dy = y - centre[1];
        const r = Math.hypot(dx, dy);
        if (r === 0 || r >= outer) return [x, y];
        const to = r <= inner ? factor * r : grown + ((r - inner) * (outer - grown)) / (outer - inner);
        return [centre[0] + (dx * to) / r, centre[1] + (dy * to) / r];
    };
}

module.exports.magnifier = magnifier;
