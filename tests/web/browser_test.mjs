// The web front end in a real headless browser (Debian's chromium, driven
// by playwright-core): vtpc serves on 0.0.0.0 (so a token is needed) and
// the browser connects through 127.0.0.1. The page shows VTSHOW's menu as
// vtpc renders it, a touch on a tile enters its section, a key reaches the
// program, and requests without the token are refused. The session is
// recorded (--record-touch) and its script replays headless to the same
// final picture.
//
//   node browser_test.mjs VTPC
// Exit code 0 passed, 1 failed (also when chromium or playwright-core is
// missing: scripts/setup installs them, and the suite needs this test).
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import http from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { findChromium, launch, pictureOfSize, startVtpcWeb } from "./vtpc_web.mjs";

const vtpc = process.argv[2];
if (!vtpc) { console.error("usage: node browser_test.mjs VTPC"); process.exit(2); }
const { chromium, why } = await findChromium();
if (!chromium) { console.log(`FAILED: the browser test cannot run: ${why}`); process.exit(1); }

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

// The pictures vtpc renders headless: the menu two seconds after VTSHOW
// started, and the on-screen keyboard's section two seconds after its tile
// was touched there.
function referencePictures() {
  const drive = join(work, "ref"), script = join(work, "ref.vts");
  const menu = join(work, "menu.png"), keyboard = join(work, "keyboard.png");
  spawnSync("mkdir", ["-p", drive]);
  writeFileSync(script, 'run "C:\\TOUCH\\VTSHOW -b220,5,1"\nwait 2000\nsnap ' + menu +
    "\ntap 240 420\nwait 2000\nsnap " + keyboard + "\n");
  const r = spawnSync(vtpc, ["--headless", "--drive", `C=${drive}`, "--script", script], { timeout: 60000 });
  if (r.status !== 0) throw new Error("the headless reference run failed: " + r.stderr);
  return { menu: readFileSync(menu).toString("base64"), keyboard: readFileSync(keyboard).toString("base64") };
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
  const references = referencePictures();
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
  // What the server sends the page, as it arrives: the sound blocks, and
  // each picture region (x, y, w, h) in order.
  let soundBlocks = 0;
  const regions = [];
  page.on("websocket", ws => ws.on("framereceived", ({ payload }) => {
    if (typeof payload === "string") return;
    if (payload[0] === 2) soundBlocks++;
    if (payload[0] === 1) regions.push([5, 7, 9, 11].map(at => payload.readUInt16LE(at)));
  }));
  // Whether `condition` (run in the page) comes true within the bound.
  const becomes = (condition, timeout = 10000) =>
    page.waitForFunction(condition, null, { timeout }).then(() => true, () => false);
  // Whether `event` (here, on what the server sent) comes true within the bound.
  const arrives = async (event, timeout = 10000) => {
    for (const end = Date.now() + timeout; Date.now() < end; await new Promise(r => setTimeout(r, 10)))
      if (event()) return true;
    return false;
  };
  await page.goto(`http://127.0.0.1:${port}/?token=${token}`);

  // The menu: 640x480, the same pixels as vtpc's own picture but for the
  // tiles that animate, once its regions have all come.
  await pictureOfSize(page, 640, 480);
  await page.evaluate(async pngs => {
    // The share of the page's pixels that are the reference's.
    const pixels = async png => {
      const img = new Image();
      img.src = "data:image/png;base64," + png;
      await img.decode();
      const ref = document.createElement("canvas");
      ref.width = img.width; ref.height = img.height;
      ref.getContext("2d").drawImage(img, 0, 0);
      return { w: img.width, h: img.height, data: ref.getContext("2d").getImageData(0, 0, img.width, img.height).data };
    };
    const refs = {};
    for (const [name, png] of Object.entries(pngs)) refs[name] = await pixels(png);
    window.sameAs = name => {
      const a = refs[name], c = document.getElementById("screen");
      if (c.width !== a.w || c.height !== a.h) return 0;
      const b = c.getContext("2d").getImageData(0, 0, a.w, a.h).data;
      let equal = 0;
      for (let i = 0; i < a.data.length; i += 4)
        if (a.data[i] === b[i] && a.data[i + 1] === b[i + 1] && a.data[i + 2] === b[i + 2]) equal++;
      return equal / (a.w * a.h);
    };
  }, references);
  await becomes(() => window.sameAs("menu") > 0.9);
  const same = await page.evaluate(() => {
    const b = document.getElementById("screen").getContext("2d").getImageData(0, 0, 640, 480).data;
    const px = (x, y) => { const i = (y * 640 + x) * 4; return [b[i], b[i + 1], b[i + 2]].map(v => v.toString(16).padStart(2, "0")).join(""); };
    return { fraction: window.sameAs("menu"), exit: px(610, 20), logo: px(320, 40) };
  });
  check(same.exit === "eb4138" && same.logo === "4179eb", `the menu's exit sign and logo are vtpc's colours (${same.exit}, ${same.logo})`);
  check(same.fraction > 0.9, `the page's picture is vtpc's (${(same.fraction * 100).toFixed(1)}% of the pixels identical)`);

  // A finger held until the program shows it took the touch (`taken`), then
  // lifted; whether it did.
  const cdp = await context.newCDPSession(page);
  const box = await page.locator("#screen").boundingBox();
  const at = (x, y, w, h) => ({ x: box.x + (x + 0.5) * box.width / w, y: box.y + (y + 0.5) * box.height / h });
  const touch = async (p, taken) => {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [p] });
    const took = await arrives(taken);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    return took;
  };

  // A touch on the on-screen keyboard's tile (pixel 240,420): the menu
  // clicks (a sound block comes) and the section, a text screen, comes.
  const blocksBefore = soundBlocks;
  check(await touch(at(240, 420, 640, 480), () => soundBlocks > blocksBefore), "the menu took the touch on a tile (its click sounded)");
  check(await becomes(() => document.getElementById("screen").width === 720 && document.title.includes("80x25 text")),
    "a touch on a tile entered its section (80x25 text)");
  // The section's screen is up; the finger comes back to the glass after
  // two blinks of its cursor (a finger back within a few dozen milliseconds
  // of its lift is still the same touch to the driver).
  check(await becomes(() => window.sameAs("keyboard") > 0.99), "the section's screen is vtpc's");
  const shown = regions.length;
  check(await arrives(() => regions.length >= shown + 2), "the section's cursor blinks");

  // QUIT (cell 73,2, pixels 648-656 x 16-31) lights up while the finger is
  // on it and goes back to the menu when it lifts.
  const regionsBefore = regions.length;
  const overQuit = () => regions.slice(regionsBefore).some(([x, y, w, h]) => x <= 652 && 652 < x + w && y <= 24 && 24 < y + h);
  check(await touch(at(652, 24, 720, 400), overQuit), "QUIT lit up under the finger");
  check(await becomes(() => document.getElementById("screen").width === 640), "QUIT went back to the menu");

  // Esc at the menu ends VTSHOW, which reads the key: the prompt's text
  // screen comes.
  await page.keyboard.press("Escape");
  check(await becomes(() => document.getElementById("screen").width === 720 && document.title.includes("80x25 text")),
    "a key reached the program: Esc ended VTSHOW");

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
