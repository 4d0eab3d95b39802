// A small raster for judging a layout before the build draws it: polygons
// filled the way the artwork's graphics library fills them, lines,
// rectangles, and a PNG writer for looking at the result.
'use strict';

const zlib = require('zlib');

class Raster {
    constructor(width, height, fill = 0) {
        this.width = width;
        this.height = height;
        this.pixels = new Uint8Array(width * height).fill(fill);
    }

    get(x, y) {
        return x < 0 || y < 0 || x >= this.width || y >= this.height ? -1 : this.pixels[y * this.width + x];
    }

    set(x, y, value) {
        if (x >= 0 && y >= 0 && x < this.width && y < this.height) this.pixels[y * this.width + x] = value;
    }

    // A polygon of whole-pixel points filled as the graphics library's
    // fillPoly fills it: on each row, spans between the edges' rounded
    // crossings, both ends included, then the outline drawn over it.
    fillPolygon(points, value) {
        const n = points.length;
        const ys = points.map((p) => p[1]);
        for (let y = Math.max(0, Math.min(...ys)); y <= Math.min(this.height - 1, Math.max(...ys)); ++y) {
            const xs = [];
            for (let i = 0; i < n; ++i) {
                const [xa, ya] = points[i], [xb, yb] = points[(i + 1) % n];
                if (ya === yb || y < Math.min(ya, yb) || y >= Math.max(ya, yb)) continue;
                const x = xa + ((y - ya) * (xb - xa)) / (yb - ya);
                xs.push(x < 0 ? -Math.round(-x) : Math.round(x));  // rounded half away from zero
            }
            xs.sort((a, b) => a - b);
            for (let k = 0; k + 1 < xs.length; k += 2)
                for (let x = Math.max(xs[k], 0); x <= Math.min(xs[k + 1], this.width - 1); ++x) this.pixels[y * this.width + x] = value;
        }
        for (let i = 0; i < n; ++i) this.walk(...points[i], ...points[(i + 1) % n], value);
    }

    // A line as the graphics library walks it (Bresenham, both ends).
    walk(x1, y1, x2, y2, value) {
        const dx = Math.abs(x2 - x1), dy = Math.abs(y2 - y1);
        const sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
        const xMajor = dx >= dy;
        const major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
        let err = Math.floor(major / 2), x = x1, y = y1;
        for (let i = 0; i <= major; ++i) {
            this.set(x, y, value);
            err -= minor;
            if (err < 0) {
                err += major;
                if (xMajor) y += sy; else x += sx;
            }
            if (xMajor) x += sx; else y += sy;
        }
    }

    line(x1, y1, x2, y2, value) {
        const n = Math.max(Math.abs(x2 - x1), Math.abs(y2 - y1), 1);
        for (let i = 0; i <= n; ++i) this.set(Math.round(x1 + ((x2 - x1) * i) / n), Math.round(y1 + ((y2 - y1) * i) / n), value);
    }

    frame(x1, y1, x2, y2, value) {
        this.line(x1, y1, x2, y1, value);
        this.line(x1, y2, x2, y2, value);
        this.line(x1, y1, x1, y2, value);
        this.line(x2, y1, x2, y2, value);
    }

    // An RGB PNG, each pixel `scale` times, colours from `palette` (value ->
    // [r, g, b]).
    png(palette, scale = 1) {
        const w = this.width * scale, h = this.height * scale;
        const raw = Buffer.alloc(h * (1 + 3 * w));
        for (let y = 0; y < h; ++y) {
            raw[y * (1 + 3 * w)] = 0;
            for (let x = 0; x < w; ++x) {
                const c = palette[this.pixels[Math.floor(y / scale) * this.width + Math.floor(x / scale)]] || [255, 0, 255];
                raw.set(c, y * (1 + 3 * w) + 1 + 3 * x);
            }
        }
        return encodePng(w, h, raw);
    }
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});

function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'ascii');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
}

function encodePng(width, height, raw) {
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(width, 0);
    ihdr.writeUInt32BE(height, 4);
    ihdr[8] = 8;  // bits per sample
    ihdr[9] = 2;  // RGB
    return Buffer.concat([
        Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
        chunk('IHDR', ihdr),
        chunk('IDAT', zlib.deflateSync(raw)),
        chunk('IEND', Buffer.alloc(0)),
    ]);
}

module.exports = { Raster };
