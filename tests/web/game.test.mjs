// The game in a phone's browser: the page, its canvas and WebGL2, touch and mouse input, the
// data folder kept across a reload, and what is on screen compared with a reference picture.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { assets, comparePictures, desktopGame, keepPicture, launchBrowser, phone, recordConsole, repo, serve } from "./harness.mjs";

const referenceDir = join(repo, "tests/web/reference");
// The frame of a seeded run the reference picture shows: the home window has settled.
const kPictureFrame = 120;
let server, browser;

before(async () => {
  server = await serve();
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

const inspect = (page) => page.evaluate(() => JSON.parse(Module.ccall("mobrush_inspect", "string", [], [])));

// Polls the program's state until `predicate(state)` holds; fails with the last state and log.
async function waitFor(page, log, predicate, what, timeout = 60_000) {
  const end = Date.now() + timeout;
  let state = null;
  while (Date.now() < end) {
    state = await page.evaluate(() => window.Module && Module.calledRun ? JSON.parse(Module.ccall("mobrush_inspect", "string", [], [])) : null).catch(() => null);
    if (state && predicate(state)) return state;
    const failed = await page.evaluate(() => window.mobrushPage && window.mobrushPage.error).catch(() => null);
    if (failed) assert.fail(`the page failed while waiting for ${what}: ${failed}\n${log.join("\n")}`);
    await page.waitForTimeout(100);
  }
  assert.fail(`timed out waiting for ${what}; last state ${JSON.stringify(state)}\n${log.slice(-40).join("\n")}`);
}

async function openGame(contextOptions = phone, query = "") {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  const log = recordConsole(page);
  const started = Date.now();
  await page.goto(server.url + query);
  await waitFor(page, log, (s) => s.started && s.frame > 10, "the first frames");
  return { context, page, log, loadMs: Date.now() - started };
}

const storageIdle = (page) => page.waitForFunction(() => {
  const s = Module.mobrushStorage;
  return s && s.loaded && !s.running && s.flushes > 0;
}, null, { timeout: 30_000 });

test("the page fills a phone's screen in portrait and draws with WebGL2 at the device pixel ratio", async () => {
  const { context, page, log, loadMs } = await openGame();
  try {
    console.log(`# the page ran its first frames ${loadMs} ms after it was asked for`);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect();
      return { css: [r.left, r.top, r.width, r.height], size: [c.width, c.height], webgl2: !!c.getContext("webgl2") };
    });
    assert.deepEqual(canvas.css, [0, 0, 390, 844]);
    assert.deepEqual(canvas.size, [780, 1688]);
    assert.ok(canvas.webgl2, "the canvas has no WebGL2 context");
    let state = await inspect(page);
    assert.deepEqual([state.screen.width, state.screen.height], [780, 1688]);
    assert.equal(state.screen.dpi, 192);
    // Anti-aliased through the renderer's multisampled target, resolved into the canvas.
    assert.ok(state.screen.samples > 1, `drawn with ${state.screen.samples} sample(s) per pixel`);
    // A smaller phone, then the same phone turned: the canvas follows within frames.
    await page.setViewportSize({ width: 360, height: 740 });
    state = await waitFor(page, log, (s) => s.screen.width === 720 && s.screen.height === 1480, "the resized screen");
    assert.deepEqual(await page.evaluate(() => [canvas.width, canvas.height]), [720, 1480]);
    assert.ok(!log.some((line) => /\[(error|exception)\]/.test(line) && !/No remote config URL/.test(line)), log.join("\n"));
  } finally {
    await context.close();
  }
});

test("touches reach the touch screen's slots, the first finger as the primary touch", async () => {
  const { context, page, log } = await openGame();
  try {
    const cdp = await context.newCDPSession(page);
    const touch = (type, touchPoints) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
    // CSS pixel (100, 200) on an 844 CSS pixel high screen at ratio 2: screen (200, 1288).
    await touch("touchStart", [{ x: 100, y: 200, id: 1 }]);
    let state = await waitFor(page, log, (s) => s.touchscreen.pressed, "the first finger");
    assert.equal(state.touchscreen.active, 1);
    assert.deepEqual(state.touchscreen.position, [200, 1288]);
    const primary = state.touchscreen.primary;
    await touch("touchStart", [{ x: 100, y: 200, id: 1 }, { x: 300, y: 600, id: 2 }]);
    state = await waitFor(page, log, (s) => s.touchscreen.active === 2, "the second finger");
    assert.equal(state.touchscreen.primary, primary, "the second finger took over the primary touch");
    assert.ok(state.touchscreen.touches.some((t) => t.inProgress && t.position[0] === 600 && t.position[1] === 488));
    await touch("touchEnd", []);
    state = await waitFor(page, log, (s) => s.touchscreen.active === 0, "both fingers lifted");
    assert.equal(state.touchscreen.pressed, false);
    // Playwright's own tap goes the same way.
    await page.touchscreen.tap(50, 60);
    state = await waitFor(page, log, (s) => s.touchscreen.position[0] === 100 && s.touchscreen.position[1] === 1568, "the tap");
    // Touches make no mouse events of their own.
    assert.equal(state.mouse.left, false);
  } finally {
    await context.close();
  }
});

test("a desktop browser's mouse moves and presses the pointer", async () => {
  const { context, page, log } = await openGame({ viewport: { width: 800, height: 600 }, deviceScaleFactor: 1 });
  try {
    // A portrait column in the middle of a wide window: 600 * 9 / 16 = 337.5 CSS pixels.
    const left = await page.evaluate(() => document.getElementById("canvas").getBoundingClientRect().left);
    assert.equal(left, (800 - 337.5) / 2);
    await page.mouse.move(left + 100, 150);
    await page.mouse.down();
    // The window's mouse positions are whole CSS pixels, the column's edge is not: within 1.
    const near = (position, x, y) => Math.abs(position[0] - x) <= 1 && Math.abs(position[1] - y) <= 1;
    let state = await waitFor(page, log, (s) => s.mouse.left, "the mouse button");
    assert.ok(near(state.mouse.position, 100, 450), JSON.stringify(state.mouse));
    await page.mouse.move(left + 400, 50);  // outside the canvas, still held
    await page.mouse.up();
    state = await waitFor(page, log, (s) => !s.mouse.left, "the released button");
    assert.ok(near(state.mouse.position, 400, 550), JSON.stringify(state.mouse));
  } finally {
    await context.close();
  }
});

test("the data folder comes back from IndexedDB after a reload, byte for byte", async () => {
  const { context, page, log } = await openGame();
  try {
    await storageIdle(page);
    const stored = await page.evaluate(() => {
      const folder = Module.mobrushStorage.folder, files = {};
      for (const name of FS.readdir(folder)) {
        const path = folder + "/" + name;
        if (!FS.isFile(FS.stat(path).mode)) continue;
        const bytes = FS.readFile(path);
        let sum = 0x811c9dc5;
        for (let i = 0; i < bytes.length; ++i) sum = Math.imul(sum ^ bytes[i], 16777619) >>> 0;
        files[name] = { size: bytes.length, sum };
      }
      return files;
    });
    assert.ok(Object.keys(stored).length > 0, "the game stored nothing");
    assert.deepEqual(await page.evaluate(() => Module.mobrushStorage.restored), {}, "a fresh browser had stored data");
    await page.reload();
    await waitFor(page, log, (s) => s.started && s.frame > 10, "the reloaded game");
    assert.deepEqual(await page.evaluate(() => Module.mobrushStorage.restored), stored);
  } finally {
    await context.close();
  }
});

test("the home window shows Level 1, a tap starts the level and the music plays", async () => {
  const { context, page, log } = await openGame();
  try {
    await waitFor(page, log, (s) => s.texts.includes("Level 1") && s.texts.includes("Tap to play"), "the home window");
    // Whether audio may start before a touch is the browser's policy; after one it runs.
    await page.touchscreen.tap(195, 500);
    await waitFor(page, log, (s) => !s.texts.includes("Tap to play"), "the home window to close");
    await page.waitForFunction(() => Module.mobrushAudio.state === "running" && Module.mobrushAudio.peak > 0.01, null, { timeout: 15_000 });
  } finally {
    await context.close();
  }
});

test("what a phone shows after the start matches the reference picture", async () => {
  // A seeded run counts 1/60 s of game time per frame: the frame held is the same picture
  // (the home camera's drift included) however fast the machine draws.
  const { context, page, log } = await openGame(phone, "?seed=1");
  try {
    await page.evaluate((frame) => Module.ccall("mobrush_hold_at_frame", null, ["number"], [frame]), kPictureFrame);
    const state = await waitFor(page, log, (s) => s.frame === kPictureFrame, `frame ${kPictureFrame}`);
    assert.ok(state.texts.includes("Level 1") && state.texts.includes("Tap to play"), JSON.stringify(state.texts));
    const picture = await page.screenshot();
    const referenceFile = join(referenceDir, "phone-start.png");
    if (process.env.MOBRUSH_UPDATE_REFERENCE || !existsSync(referenceFile)) {
      assert.ok(process.env.MOBRUSH_UPDATE_REFERENCE, `no reference picture ${referenceFile}: run with MOBRUSH_UPDATE_REFERENCE=1`);
      writeFileSync(referenceFile, picture);
    }
    const result = await comparePictures(browser, picture, readFileSync(referenceFile));
    if (!result.pass) {
      const kept = keepPicture("phone-start.actual.png", picture);
      assert.fail(`the screen differs from ${referenceFile} (${JSON.stringify(result)}); the picture taken is ${kept}`);
    }
  } finally {
    await context.close();
  }
});

// Screen pixels (origin bottom left) to the page's CSS pixels, for a tap.
const toPage = (state, [x, y]) => {
  const ratio = state.screen.width / phone.viewport.width;
  return [x / ratio, (state.screen.height - y) / ratio];
};

// The slot a player's choice lands in: a positive one on the player's lane, a negative one on
// the bot's.
const playerSlots = (state, operation, number) => {
  const positive = operation === "Plus" || operation === "Multiply";
  return state.play.gates.filter((gate) => {
    const slot = positive ? gate.player?.positive : gate.bot?.negative;
    return slot && slot.set && slot.operation === operation && slot.value === number;
  }).length;
};

test("taps on the choice buttons place the player's choices on the gates", async () => {
  const { context, page, log } = await openGame();
  try {
    await waitFor(page, log, (s) => s.texts.includes("Tap to play"), "the home window");
    await page.touchscreen.tap(195, 500);
    for (let tap = 0; tap < 2; ++tap) {
      // A button that stands still two looks in a row (the panel's cards slide in).
      let previous = null, choice = null;
      const state = await waitFor(page, log, (s) => {
        if (s.play?.state !== "Started") return false;
        const ready = s.play.choices.filter((c) => c.usable && !c.used);
        const still = ready.find((c) => previous && previous.some((p) => p.text === c.text && Math.abs(p.centre[0] - c.centre[0]) < 0.5 && Math.abs(p.centre[1] - c.centre[1]) < 0.5));
        previous = ready;
        choice = still;
        return !!still;
      }, `a choice button to tap (tap ${tap + 1})`);
      const before = playerSlots(state, choice.operation, choice.number);
      await page.touchscreen.tap(...toPage(state, choice.centre));
      await waitFor(page, log, (s) => playerSlots(s, choice.operation, choice.number) > before,
                    `${choice.text} placed on a gate (tap ${tap + 1})`, 15_000);
    }
  } finally {
    await context.close();
  }
});

test("the scripted player completes the tutorial and a reload keeps the level reached", async () => {
  const { context, page, log } = await openGame(phone, "?autoplay=expert");
  try {
    await waitFor(page, log, (s) => s.play?.state === "Started", "the scripted player to start the level");
    await waitFor(page, log, (s) => s.texts.includes("Level 2"), "the next level's home window", 240_000);
    await storageIdle(page);
    const save = await page.evaluate(() => Array.from(FS.readFile(Module.mobrushStorage.folder + "/save.dat")));
    const saveFile = join(mkdtempSync(join(tmpdir(), "mobrush-web-game-")), "save.dat");
    writeFileSync(saveFile, Buffer.from(save));
    // Read by the desktop's own tool: the browser's save is the desktop's format.
    const saved = JSON.parse(execFileSync(desktopGame, ["save", "dump", saveFile], { env: { ...process.env, MOBRUSH_ASSETS: assets }, encoding: "utf8" }));
    assert.equal(saved.LevelSave.Level, 2, JSON.stringify(saved));
    const prefs = await page.evaluate(() => JSON.parse(FS.readFile(Module.mobrushStorage.folder + "/prefs.json", { encoding: "utf8" })));
    assert.equal(prefs["local:TutorialWatched"]?.value, "True", JSON.stringify(prefs));
    // The same page without the player: what the browser stored brings the level back.
    await page.goto(server.url);
    await waitFor(page, log, (s) => s.started && s.texts.includes("Level 2"), "the reloaded game's home window");
  } finally {
    await context.close();
  }
});
