// The README's picture of the demonstration on a phone: VTSHOW's menu on
// vtpc's page in a phone-sized browser held in landscape.
//   node phone_picture.mjs VTPC OUT.png
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { findChromium, launch, pictureOfSize, startVtpcWeb } from "./vtpc_web.mjs";

const [vtpc, out] = process.argv.slice(2);
const { chromium, why } = await findChromium();
if (!chromium) { console.error(`no picture: ${why}`); process.exit(1); }
const work = mkdtempSync(join(tmpdir(), "vtpc-phone-"));
const { server, port } = await startVtpcWeb(vtpc, "127.0.0.1", work);
const browser = await launch(chromium);
try {
  const page = await browser.newPage({ viewport: { width: 780, height: 360 }, deviceScaleFactor: 2, isMobile: true,
    hasTouch: true });
  await page.goto(`http://127.0.0.1:${port}/`);
  await pictureOfSize(page, 640, 480);
  await page.waitForTimeout(1500);  // the tiles' first frames
  await page.screenshot({ path: out });
} finally {
  await browser.close();
  server.kill("SIGTERM");
  rmSync(work, { recursive: true, force: true });
}
