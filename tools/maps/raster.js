// A small raster for judging a layout before the build draws it: polygons
// filled by pixel centres (even-odd), lines, rectangles, and a PNG writer
// for looking at the result.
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

    // Rings (arrays of [x, y]) filled together, even-odd, every pixel whose
    // centre lies inside.
    fillRings(rings, value) {
        for (let y = 0; y < this.height; ++y) {
            const cy = y + 0.5;
            const xs = [];
            for (const ring of rings) {
                for (let i = 0; i < ring.length; ++i) {
                    const [x1, y1] = ring[i], [x2, y2] = ring[(i + 1) % ring.length];
                    if ((y1 <= cy) !== (y2 <= cy)) xs.push(x1 + ((cy - y1) * (x2 - x1)) / (y2 - y1));
                }
            }
            xs.sort((a, b) => a - b);
            for (let i = 0; i + 1 < xs.length; i += 2) {
                for (let x = Math.max(0, Math.ceil(xs[i] - 0.5)); x < Math.min(this.width, Math.ceil(xs[i + 1] - 0.5)); ++x)
                    this.pixels[y * this.width + x] = value;
            }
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
