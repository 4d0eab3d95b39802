// What the browser test and the README's picture share: vtpc serving its
// page, and Debian's chromium driven by playwright-core.
import { spawn, spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";

export const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";

// playwright-core's chromium, or a reason why there is none.
export async function findChromium() {
  if (!existsSync(chromiumPath)) return { why: `no chromium at ${chromiumPath}` };
  try {
    const { chromium } = await import("playwright-core");
    return { chromium };
  } catch {
    return { why: "playwright-core is not installed (scripts/setup installs it)" };
  }
}

export function launch(chromium) {
  return chromium.launch({
    executablePath: chromiumPath, headless: true, chromiumSandbox: false,
    args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"],
  });
}

// vtpc --web on ADDR:0 with a fresh drive C: in `work` (and `extra`
// options); resolves to the
// process, the port and the token it printed (null on loopback).
export function startVtpcWeb(vtpc, address, work, extra = []) {
  const drive = join(work, "c");
  spawnSync("mkdir", ["-p", drive]);
  const server = spawn(vtpc, ["--web", `${address}:0`, "--drive", `C=${drive}`, ...extra],
    { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    let out = "";
    const timer = setTimeout(() => reject(new Error("vtpc printed no address: " + out)), 20000);
    server.stdout.on("data", d => {
      out += d;
      const m = out.match(/http:\/\/\S+:(\d+)\/(\?token=([0-9a-f]{32}))?/);
      if (m) { clearTimeout(timer); resolve({ server, port: Number(m[1]), token: m[3] || null }); }
    });
    server.on("exit", c => reject(new Error(`vtpc ended with ${c}: ${out}`)));
  });
}

// Waits until the page shows a picture of `width` x `height`.
export function pictureOfSize(page, width, height, timeout = 20000) {
  return page.waitForFunction(([w, h]) => {
    const c = document.getElementById("screen");
    return c.width === w && c.height === h;
  }, [width, height], { timeout });
}
