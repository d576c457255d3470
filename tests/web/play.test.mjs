// The browser build played in headless Chromium with real pointer events: the first
// question from the start menu to the next one, then a reload that must find the game where
// it was left (the saves live in IndexedDB), and a Chinese browser's first visit. Screenshots
// land in build-web/shots/.
//
//   CASEBOOK_WEB_BUILD=build-web node --test tests/web/play.test.mjs
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, existsSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { serve, launch, state, where, toPage } from "./page.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(process.env.CASEBOOK_WEB_BUILD || path.join(here, "../../build-web"));
const shots = path.join(root, "shots");
// Generous: a loaded 2-core machine runs the page in software GL.
const LOAD = 180_000, STEP = 60_000;

async function waitFor(page, what, predicate, timeout = STEP) {
  const start = Date.now();
  let last = null;
  while (Date.now() - start < timeout) {
    const errors = await page.evaluate(() => window.casebook.errors);
    if (errors.length) throw new Error(`the page failed while waiting for ${what}: ${errors.join("; ")}`);
    last = await state(page);
    if (predicate(last)) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out after ${timeout / 1000} s waiting for ${what}; shown: ${last && last.shown.join(", ")}, cursor ${JSON.stringify(last && last.cursor)}`);
}

const shown = (name) => (s) => s.shown.includes(name);

// Until the screen is still: the loop draws no frame while nothing moves, so half a second
// without one means every fade and slide has ended and a tap lands where it is aimed, however
// slowly a loaded machine draws. A screen that never stops moving is taken after 10 s.
async function settle(page) {
  const start = Date.now();
  let frames = await page.evaluate(() => window.casebook.frames), since = Date.now();
  while (Date.now() - since < 500 && Date.now() - start < 10_000) {
    await page.waitForTimeout(100);
    const now = await page.evaluate(() => window.casebook.frames);
    if (now !== frames) frames = now, since = Date.now();
  }
}

async function open(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => window.casebook && (window.casebook.firstFrame !== null || window.casebook.errors.length), null, { timeout: LOAD });
  const errors = await page.evaluate(() => window.casebook.errors);
  assert.deepEqual(errors, [], "the page failed to start");
}

async function click(page, objPath) {
  await settle(page);
  const p = await where(page, objPath);
  await page.mouse.click(p.x, p.y);
}

test("the first question played in the browser, and the cursor kept across a reload", { timeout: 15 * 60_000 }, async () => {
  for (const f of ["index.html", "casebook.js", "casebook.wasm", "casebook.data"])
    assert.ok(existsSync(path.join(root, f)), `${root}/${f} is missing: build with scripts/build-web`);
  mkdirSync(shots, { recursive: true });
  const content = JSON.parse(readFileSync(path.join(here, "../../assets/Resources/Json/En/Case1.json"), "utf8"));
  const first = content.stage[0].section[0];

  const server = await serve(root);
  const browser = await launch();
  try {
    const context = await browser.newContext({ viewport: { width: 1080, height: 1920 }, locale: "en-US", hasTouch: true });
    const page = await context.newPage();
    // CASEBOOK_WEB_SLOWDOWN=N runs the page N times slower, as a weak phone or a loaded CI.
    if (process.env.CASEBOOK_WEB_SLOWDOWN)
      await (await context.newCDPSession(page)).send("Emulation.setCPUThrottlingRate", { rate: Number(process.env.CASEBOOK_WEB_SLOWDOWN) });
    const problems = [];
    page.on("pageerror", (e) => problems.push(e.message));
    await open(page, server.url);

    let s = await waitFor(page, "the start menu", shown("StartGamePanel"), LOAD);
    assert.equal(s.language, "En", "the browser's language (en-US) picks English");
    assert.deepEqual(s.screen, [1080, 1920], "a portrait page is the game's screen");
    await settle(page);
    await page.screenshot({ path: path.join(shots, "start-menu.png") });

    // An outside address opens in a new tab that cannot reach back into the game (the
    // address answers here with a stand-in page: this machine has no way out).
    await context.route(/^https?:\/\/(?!127\.0\.0\.1[:/])/, (r) => r.fulfill({ contentType: "text/html", body: "outside" }));
    const tab = context.waitForEvent("page", { timeout: STEP });
    await click(page, "Canvas/StartGamePanel/bg/UtextBtn");
    const outside = await tab;
    await outside.waitForLoadState();
    assert.match(outside.url(), /^https:\/\//, "the terms of use open at their https address");
    assert.equal(await outside.evaluate(() => window.opener), null, "the new tab can reach the game through window.opener");
    await outside.close();
    await page.bringToFront();

    await click(page, "Canvas/StartGamePanel/bg/StartBtn");
    await waitFor(page, "the stage start card", shown("StageStrart"));
    await settle(page);
    let p = await toPage(page, s, 320, 300);
    await page.mouse.click(p.x, p.y);
    await waitFor(page, "the question text", (x) => shown("QuestionPanel")(x) && !shown("StageStrart")(x));
    await click(page, "Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn");
    s = await waitFor(page, "the tutorial", (x) => !shown("QuestionPanel")(x) &&
      x.objects.some((o) => o.path === "Canvas/GamePanel/TutorialPanel/CloseBtn"));
    await click(page, "Canvas/GamePanel/TutorialPanel/CloseBtn");
    s = await waitFor(page, "the picture without the tutorial", (x) => !x.objects.some((o) => o.path === "Canvas/GamePanel/TutorialPanel"));

    // A finger on the answer point: the picture's centre plus the answer's offset (in the
    // picture's units, which are canvas units before any zoom).
    const pic = s.objects.find((o) => o.path === "Canvas/GamePanel/UI/GameImageMask").rect;
    p = await toPage(page, s, pic[0] + pic[2] / 2 + first.answer_x + 10, pic[1] + pic[3] / 2 + first.answer_y - 10);
    await settle(page);
    await page.touchscreen.tap(p.x, p.y);
    await click(page, "Canvas/GamePanel/UI/AnswerBtn");
    s = await waitFor(page, "the verdict", shown("RigthtPanel"));
    assert.equal(await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state), "running",
      "no sound after the first taps");
    assert.ok(!s.shown.includes("NotPanel"), "the answer point was judged wrong");
    await click(page, "Canvas/RigthtPanel/CloseBtn");
    s = await waitFor(page, "the solution", shown("SolvePanel"));
    await settle(page);
    await page.screenshot({ path: path.join(shots, "solved.png") });
    await click(page, "Canvas/SolvePanel/NextBtn");
    s = await waitFor(page, "the second question", (x) => x.cursor.section === 2 && !shown("SolvePanel")(x));
    const cursor = s.cursor;

    // Two fingers spreading over the picture zoom it in (the browser's touch events, not the
    // mouse's pinch stand-ins).
    s = await waitFor(page, "the second question's picture", (x) => !x.shown.includes("QuestionPanel") ||
      x.objects.some((o) => o.path === "Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn"));
    if (s.shown.includes("QuestionPanel")) {
      await click(page, "Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn");
      s = await waitFor(page, "the second question's picture", (x) => !x.shown.includes("QuestionPanel"));
    }
    const before = s.objects.find((o) => o.path === "Canvas/GamePanel/UI/GameImageMask/GameImage").rect;
    await settle(page);
    const c = await toPage(page, s, pic[0] + pic[2] / 2, pic[1] + pic[3] / 2);
    const cdp = await context.newCDPSession(page);
    const fingers = (d) => [{ x: c.x - d, y: c.y, id: 1 }, { x: c.x + d, y: c.y, id: 2 }];
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(60) });
    for (let d = 70; d <= 240; d += 10) {
      await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers(d) });
      await page.waitForTimeout(16);
    }
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    s = await waitFor(page, "the picture to zoom in under two fingers", (x) => {
      const r = x.objects.find((o) => o.path === "Canvas/GamePanel/UI/GameImageMask/GameImage");
      return r && r.rect[2] > before[2] * 1.3;
    });

    // Every committed write has been copied to IndexedDB by the time the page settles.
    await page.waitForFunction(() => Module.casebookPersisted > 0 && Module.casebookPersistIdle(), null, { timeout: STEP });
    await page.reload();
    await page.waitForFunction(() => window.casebook && (window.casebook.firstFrame !== null || window.casebook.errors.length), null, { timeout: LOAD });
    s = await waitFor(page, "the start menu after the reload", shown("StartGamePanel"), LOAD);
    assert.deepEqual(s.cursor, cursor, "the reload lost the cursor: the saves did not reach IndexedDB");
    assert.deepEqual(problems, [], "the page raised errors");

    // A browser set to Chinese gets the Chinese game (a new context: a first visit).
    const zh = await browser.newContext({ viewport: { width: 1080, height: 1920 }, locale: "zh-CN" });
    const zhPage = await zh.newPage();
    await open(zhPage, server.url);
    s = await waitFor(zhPage, "the start menu in Chinese", shown("StartGamePanel"), LOAD);
    assert.equal(s.language, "Cn", "the browser's language (zh-CN) picks Chinese");
    await settle(zhPage);
    await zhPage.screenshot({ path: path.join(shots, "start-menu-zh.png") });
  } finally {
    await browser.close();
    await server.close();
  }
});
