// Serving the browser build and driving it in the system's Chromium: shared by the browser
// test and the first-frame benchmark.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { existsSync } from "node:fs";
import { execFileSync } from "node:child_process";
import path from "node:path";
import zlib from "node:zlib";
import { chromium } from "playwright-core";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
};

// A static server on 127.0.0.1 (a free port) for the build folder; gzip when asked, as a
// host would. Counts what it sends, so that a run can tell its transfer.
export async function serve(root) {
  const sent = { raw: 0, wire: 0, files: {} };
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    const rel = decodeURIComponent(url.pathname === "/" ? "/index.html" : url.pathname);
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(path.resolve(root) + path.sep)) { res.writeHead(403).end(); return; }
    try {
      if (!(await stat(file)).isFile()) throw new Error("not a file");
      let body = await readFile(file);
      const raw = body.length;
      const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" };
      if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
        body = zlib.gzipSync(body, { level: 6 });
        headers["Content-Encoding"] = "gzip";
      }
      sent.raw += raw;
      sent.wire += body.length;
      sent.files[rel] = { raw, wire: body.length };
      res.writeHead(200, headers).end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok) => server.listen(0, "127.0.0.1", ok));
  return { url: `http://127.0.0.1:${server.address().port}/`, sent, close: () => new Promise((ok) => server.close(ok)) };
}

// The Chromium found on PATH (or $CHROMIUM): the test never downloads a browser.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      const p = execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
      if (p && existsSync(p)) return p;
    } catch { /* not this one */ }
  }
  throw new Error("no Chromium on PATH: install Debian's chromium (deps/debian.txt) or set CHROMIUM");
}

export async function launch() {
  // The flags keep a headless Chromium off the network it cannot reach here; software GL,
  // since CI has no GPU.
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    ],
  });
}

// The game's state as its automation dump has it (casebook_state in the page).
export async function state(page) {
  return JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._casebook_state())));
}

// Where the object at PATH is shown on the page, in CSS pixels (its centre), from its rect in
// canvas units: SDL draws the game's screen letterboxed into the canvas element.
export async function where(page, objPath, s) {
  s = s || (await state(page));
  const o = s.objects.find((x) => x.path === objPath);
  if (!o) throw new Error(`${objPath} is not on the screen; shown: ${s.shown.join(", ")}`);
  const [x, y, w, h] = o.rect;
  return toPage(page, s, x + w / 2, y + h / 2);
}

export async function toPage(page, s, cx, cy) {
  const box = await page.locator("#canvas").boundingBox();
  const [sw, sh] = s.screen;
  const f = Math.min(box.width / sw, box.height / sh);
  const left = box.x + (box.width - sw * f) / 2, top = box.y + (box.height - sh * f) / 2;
  return { x: left + cx * s.scale * f, y: top + (sh - cy * s.scale) * f };
}
