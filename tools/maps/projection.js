// Map projections and fits: the Albers equal-area conic, a least-squares
// scale and shift from projected points onto screen anchors, and a
// displacement field that carries points along with anchors that moved.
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

// A displacement field through anchors: each anchor moves to its target
// and a point between them moves by a weighted mean of the moves of the
// anchors within twice `reach` of it, the nearest weighing most (inverse
// distance to the power `power`). A point farther than about `reach` pixels
// from every anchor hardly moves. The mean never overshoots, so land
// between two items pulled apart stretches over the gap between them rather
// than folding.
function displacementField(anchors, targets, reach, power = 4) {
    const cell = reach;
    const grid = new Map();
    anchors.forEach(([x, y], i) => {
        const key = `${Math.floor(x / cell)},${Math.floor(y / cell)}`;
        if (!grid.has(key)) grid.set(key, []);
        grid.get(key).push(i);
    });
    const still = 1 / reach ** power;
    return ([x, y]) => {
        let w = still, dx = 0, dy = 0;
        const cx = Math.floor(x / cell), cy = Math.floor(y / cell);
        for (let gy = cy - 2; gy <= cy + 2; ++gy)
            for (let gx = cx - 2; gx <= cx + 2; ++gx)
                for (const i of grid.get(`${gx},${gy}`) || []) {
                    const [ax, ay] = anchors[i];
                    const d2 = (x - ax) ** 2 + (y - ay) ** 2;
                    if (d2 < 1e-12) return targets[i];
                    const wi = 1 / d2 ** (power / 2);
                    w += wi;
                    dx += wi * (targets[i][0] - ax);
                    dy += wi * (targets[i][1] - ay);
                }
        return [x + dx / w, y + dy / w];
    };
}

module.exports = { albers, fitScaleShift, displacementField, solve };
