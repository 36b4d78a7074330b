// What the browser tests share: the builds they test, the local server, Debian's Chromium
// driven by playwright-core, and screenshot comparison.
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { startServer } from "../../app/web/serve.mjs";

export const repo = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
export const webBuild = process.env.MOBRUSH_WEB_BUILD || join(repo, "build-web/game");
export const desktopGame = process.env.MOBRUSH_DESKTOP || join(repo, "build/release/app/mobrush");
export const assets = join(repo, "assets/Resources");
// Pictures of failed comparisons go here, beside the build.
export const outputDir = join(webBuild, "test-output");

// Chromium from a setting, else from PATH: users' browsers live in other places than Debian's.
export function chromiumPath() {
  if (process.env.MOBRUSH_CHROMIUM) return process.env.MOBRUSH_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {}
  }
  throw new Error("No Chromium found: install Debian's chromium or set MOBRUSH_CHROMIUM");
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: chromiumPath(),
    // No network but this machine's: nothing of Chromium's own may try to go out.
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
           // A loaded CI machine must not make the page's timers or frames sleep.
           "--disable-background-timer-throttling", "--disable-renderer-backgrounding"],
  });
}

// A phone in portrait: touch, a high-density screen.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// The page's log, kept for the failure message of a test.
export function recordConsole(page) {
  const lines = [];
  page.on("console", (message) => lines.push(message.text()));
  page.on("pageerror", (error) => lines.push("page error: " + error.message));
  return lines;
}

export async function serve(routes = {}) {
  for (const need of ["site/index.html", "site/mobrush.js", "checks/mobrush_web_checks.js"]) {
    if (!existsSync(join(webBuild, need))) throw new Error(`${join(webBuild, need)} is missing: run scripts/web --build-only`);
  }
  return startServer({ root: join(webBuild, "site"), mounts: { "/checks/": join(webBuild, "checks") }, routes });
}

// Compares two PNG pictures in a blank page of the browser: the share of pixels whose colour
// differs by more than `channelTolerance` in some channel must stay below `maxShare`.
export async function comparePictures(browser, actual, reference, { channelTolerance = 40, maxShare = 0.02 } = {}) {
  const context = await browser.newContext();
  const page = await context.newPage();
  try {
    return await page.evaluate(async ({ a, b, channelTolerance }) => {
      const load = async (base64) => createImageBitmap(await (await fetch("data:image/png;base64," + base64)).blob());
      const [x, y] = [await load(a), await load(b)];
      if (x.width !== y.width || x.height !== y.height) return { sameSize: false, size: [x.width, x.height], referenceSize: [y.width, y.height] };
      const pixels = (image) => {
        const canvas = new OffscreenCanvas(image.width, image.height);
        const g = canvas.getContext("2d");
        g.drawImage(image, 0, 0);
        return g.getImageData(0, 0, image.width, image.height).data;
      };
      const [p, q] = [pixels(x), pixels(y)];
      let differing = 0, total = 0;
      for (let i = 0; i < p.length; i += 4) {
        const d = Math.max(Math.abs(p[i] - q[i]), Math.abs(p[i + 1] - q[i + 1]), Math.abs(p[i + 2] - q[i + 2]));
        total += d;
        if (d > channelTolerance) differing++;
      }
      const count = p.length / 4;
      return { sameSize: true, share: differing / count, meanDifference: total / count };
    }, { a: actual.toString("base64"), b: reference.toString("base64"), channelTolerance }).then((result) => ({ ...result, pass: result.sameSize && result.share <= maxShare }));
  } finally {
    await context.close();
  }
}

export function keepPicture(name, bytes) {
  mkdirSync(outputDir, { recursive: true });
  const file = join(outputDir, name);
  writeFileSync(file, bytes);
  return file;
}
