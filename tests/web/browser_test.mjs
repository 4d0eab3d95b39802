// The web front end in a real headless browser (Debian's chromium, driven
// by playwright-core): vtpc serves on 0.0.0.0 (so a token is needed) and
// the browser connects through 127.0.0.1. The page shows VTSHOW's menu as
// vtpc renders it, a touch on a tile enters its section, a key reaches the
// program, and requests without the token are refused. The session is
// recorded (--record-touch) and its script replays headless to the same
// final picture.
//
//   node browser_test.mjs VTPC
// Exit code 0 passed, 1 failed, 77 skipped (no chromium, no playwright-core).
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import http from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { findChromium, launch, pictureOfSize, startVtpcWeb } from "./vtpc_web.mjs";

const SKIP = 77;
const vtpc = process.argv[2];
if (!vtpc) { console.error("usage: node browser_test.mjs VTPC"); process.exit(2); }
const { chromium, why } = await findChromium();
if (!chromium) { console.log(`skipped: ${why}`); process.exit(SKIP); }

const work = mkdtempSync(join(tmpdir(), "vtpc-web-"));
let server = null, browser = null, failed = 0;
const check = (ok, what) => {
  console.log(`${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) failed++;
};
// Every wait is bounded; the whole test is too.
const overall = setTimeout(() => { console.log("FAILED: the test took longer than 90 s"); cleanUp(1); }, 90000);

function cleanUp(code) {
  clearTimeout(overall);
  const done = () => { rmSync(work, { recursive: true, force: true }); process.exit(code); };
  if (server) server.kill("SIGTERM");
  (browser ? browser.close().catch(() => {}) : Promise.resolve()).then(done, done);
}

// The menu as vtpc renders it headless, two seconds after VTSHOW started.
function referenceMenu() {
  const drive = join(work, "ref"), script = join(work, "ref.vts"), png = join(work, "menu.png");
  spawnSync("mkdir", ["-p", drive]);
  writeFileSync(script, 'run "C:\\TOUCH\\VTSHOW -b220,5,1"\nwait 2000\nsnap ' + png + "\n");
  const r = spawnSync(vtpc, ["--headless", "--drive", `C=${drive}`, "--script", script], { timeout: 60000 });
  if (r.status !== 0) throw new Error("the headless reference run failed: " + r.stderr);
  return readFileSync(png).toString("base64");
}

// The status of a plain GET, or of a WebSocket upgrade request.
function request(port, path, upgrade) {
  return new Promise(resolve => {
    const headers = upgrade ? { Connection: "Upgrade", Upgrade: "websocket", "Sec-WebSocket-Version": "13",
      "Sec-WebSocket-Key": "dGhlIHNhbXBsZSBub25jZQ==" } : {};
    const req = http.request({ host: "127.0.0.1", port, path, headers, timeout: 5000 });
    req.on("response", r => { r.resume(); resolve(r.statusCode); });
    req.on("upgrade", (r, socket) => { socket.destroy(); resolve(101); });
    req.on("error", () => resolve(0));
    req.on("timeout", () => { req.destroy(); resolve(0); });
    req.end();
  });
}

try {
  const reference = referenceMenu();
  let port, token;
  const recording = join(work, "session.vts");
  ({ server, port, token } = await startVtpcWeb(vtpc, "0.0.0.0", work, ["--record-touch", recording]));
  if (!token) throw new Error("vtpc bound beyond loopback printed no token");

  check(await request(port, "/", false) === 403, "the page without the token is refused");
  check(await request(port, "/?token=" + "0".repeat(32), false) === 403, "the page with a wrong token is refused");
  check(await request(port, "/ws", true) === 403, "a WebSocket without the token is refused");
  check(await request(port, "/ws?token=" + token, true) === 101, "a WebSocket with the token is accepted");

  browser = await launch(chromium);
  const context = await browser.newContext({ hasTouch: true, viewport: { width: 800, height: 600 } });
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${port}/?token=${token}`);

  // The menu: 640x480, the same pixels as vtpc's own picture but for the
  // tiles that animate.
  await pictureOfSize(page, 640, 480);
  await page.waitForTimeout(500);  // the rest of the first picture's regions
  const same = await page.evaluate(async png => {
    const img = new Image();
    img.src = "data:image/png;base64," + png;
    await img.decode();
    const ref = document.createElement("canvas");
    ref.width = img.width; ref.height = img.height;
    ref.getContext("2d").drawImage(img, 0, 0);
    const a = ref.getContext("2d").getImageData(0, 0, 640, 480).data;
    const c = document.getElementById("screen");
    const b = c.getContext("2d").getImageData(0, 0, 640, 480).data;
    let equal = 0;
    for (let i = 0; i < a.length; i += 4)
      if (a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2]) equal++;
    const px = (x, y) => { const i = (y * 640 + x) * 4; return [b[i], b[i + 1], b[i + 2]].map(v => v.toString(16).padStart(2, "0")).join(""); };
    return { fraction: equal / (640 * 480), exit: px(610, 20), logo: px(320, 40) };
  }, reference);
  check(same.exit === "eb4138" && same.logo === "4179eb", `the menu's exit sign and logo are vtpc's colours (${same.exit}, ${same.logo})`);
  check(same.fraction > 0.9, `the page's picture is vtpc's (${(same.fraction * 100).toFixed(1)}% of the pixels identical)`);

  // A touch on the on-screen keyboard's tile (pixel 240,420) enters its
  // section, a text screen.
  const cdp = await context.newCDPSession(page);
  const box = await page.locator("#screen").boundingBox();
  const at = (x, y, w, h) => ({ x: box.x + (x + 0.5) * box.width / w, y: box.y + (y + 0.5) * box.height / h });
  const touch = async p => {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [p] });
    await page.waitForTimeout(150);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  };
  await touch(at(240, 420, 640, 480));
  await page.waitForFunction(() => document.getElementById("screen").width === 720 && document.title.includes("80x25 text"),
    null, { timeout: 10000 });
  check(true, "a touch on a tile entered its section (80x25 text)");

  // QUIT (cell 73,2) goes back to the menu; Esc there ends VTSHOW, which
  // reads the key: the prompt's text screen comes.
  await page.waitForTimeout(800);
  await touch(at(652, 24, 720, 400));
  await page.waitForFunction(() => document.getElementById("screen").width === 640, null, { timeout: 10000 });
  await page.waitForTimeout(500);
  await page.keyboard.press("Escape");
  await page.waitForFunction(() => document.getElementById("screen").width === 720 && document.title.includes("80x25 text"),
    null, { timeout: 10000 });
  check(true, "a key reached the program: Esc ended VTSHOW");

  // vtpc ends on SIGTERM and writes the recording; it replays headless on a
  // fresh drive to the picture the session ended with.
  const ended = new Promise(resolve => server.on("exit", resolve));
  server.kill("SIGTERM");
  await ended;
  server = null;
  const script = readFileSync(recording, "utf8");
  if (process.env.VT_SHOW_RECORDING) console.log(script);
  check(/^touch 240 420( \d+)?$/m.test(script) && /^key Esc$/im.test(script) && /expect-picture sha256=/.test(script),
    "the recording holds the touch, the key and the final picture");
  const drive = join(work, "replay");
  spawnSync("mkdir", ["-p", drive]);
  const replay = spawnSync(vtpc, ["--headless", "--drive", `C=${drive}`, "--script", recording], { timeout: 60000 });
  check(replay.status === 0, `the recording replays headless to the same picture (exit ${replay.status}) ${replay.stderr}`);
} catch (e) {
  check(false, e.message);
}
cleanUp(failed ? 1 : 0);
