// The browser build's cost to a player: what the page downloads (raw and gzip, as a host that
// compresses would send it), the time from navigation to the first intro frame in headless
// Chromium, and what a still start menu draws. Needs build-web/ (scripts/build-web) and the
// node packages of tests/web (npm ci there).
//
//   node bench/web/load.mjs [BUILD_DIR] [RUNS]
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve, launch } from "../../tests/web/page.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(process.argv[2] || path.join(here, "../../build-web"));
const runs = Number(process.argv[3] || 5);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const server = await serve(root);
const browser = await launch();
const firstFrames = [], stillFrames = [];
let sent = null;
try {
  for (let i = 0; i < runs; i++) {
    // A new context each time: an empty cache and empty storage, as on a first visit.
    const context = await browser.newContext({ viewport: { width: 1080, height: 1920 }, locale: "en-US" });
    const page = await context.newPage();
    const before = { raw: server.sent.raw, wire: server.sent.wire };
    await page.goto(server.url);
    await page.waitForFunction(() => window.casebook.firstFrame !== null, null, { timeout: 180_000 });
    firstFrames.push(await page.evaluate(() => window.casebook.firstFrame));
    sent = { raw: server.sent.raw - before.raw, wire: server.sent.wire - before.wire };
    // The intro gives way to the start menu; then 10 s of a still menu.
    await page.waitForFunction(() => JSON.parse(Module.UTF8ToString(Module._casebook_state())).shown.includes("StartGamePanel"), null, { timeout: 60_000 });
    await page.waitForTimeout(3000);
    const f0 = await page.evaluate(() => window.casebook.frames);
    await page.waitForTimeout(10_000);
    stillFrames.push((await page.evaluate(() => window.casebook.frames)) - f0);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
const mb = (n) => (n / 1e6).toFixed(2) + " MB";
console.log("files (raw / gzip):");
for (const [f, s] of Object.entries(server.sent.files)) console.log(`  ${f}: ${mb(s.raw)} / ${mb(s.wire)}`);
console.log(`transfer of one first visit: ${mb(sent.raw)} raw, ${mb(sent.wire)} gzip`);
console.log(`first intro frame after navigation: median ${median(firstFrames).toFixed(0)} ms of ${runs} (${firstFrames.map((x) => x.toFixed(0)).join(", ")})`);
console.log(`frames drawn in 10 s of a still start menu: median ${median(stillFrames)} (${stillFrames.join(", ")})`);
