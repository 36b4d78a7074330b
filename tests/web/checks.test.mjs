// The web build's own implementations, checked inside Chromium against the desktop build:
// the cipher through WebCrypto and BSON give the desktop's bytes, saves travel both ways,
// fetch keeps the desktop client's bounds, and the analytics outbox survives a reload.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { assets, desktopGame, launchBrowser, recordConsole, serve } from "./harness.mjs";

const work = mkdtempSync(join(tmpdir(), "mobrush-web-checks-"));
const desktop = (...args) => execFileSync(desktopGame, args, { env: { ...process.env, MOBRUSH_ASSETS: assets }, encoding: "utf8" });

// A save of the desktop build, with what its records hold: a date-time, nesting, numbers.
const saveJson = {
  header: { saveDate: "2024-05-01T10:00:00Z", serializationVersion: 8 },
  LevelSave: { Level: 12 },
  Wallet: { accounts: [{ currency: "Coins", amount: 2.5, spent: 1 }, { currency: "Gems", amount: 4000000000, spent: 0 }] },
  Ads: { lastShown: { $numberLong: "1714557600000" }, name: "ünï ✓" },
};

let server, browser, results, log;
const slowAnswers = new Set();

before(async () => {
  writeFileSync(join(work, "in.json"), JSON.stringify(saveJson));
  desktop("save", "pack", "--in", join(work, "in.json"), "--out", join(work, "desktop.dat"));
  const desktopSave = readFileSync(join(work, "desktop.dat"));
  server = await serve({
    "/checks-input/desktop-save.dat": (request, response) => response.writeHead(200, { "Content-Type": "application/octet-stream" }).end(desktopSave),
    "/checks-input/config.json": (request, response) => response.writeHead(200, { "Content-Type": "application/json" }).end('{"entries":{"levels_order":"{}"}}'),
    "/checks-input/moved": (request, response) => response.writeHead(302, { Location: "/checks-input/config.json" }).end(),
    "/checks-input/large": (request, response) => response.writeHead(200).end("x".repeat(5000)),
    // Answers after 5 s, unless the server closes first.
    "/checks-input/slow": (request, response) => {
      const timer = setTimeout(() => { slowAnswers.delete(timer); response.writeHead(200).end("late"); }, 5000);
      slowAnswers.add(timer);
      request.on("close", () => { clearTimeout(timer); slowAnswers.delete(timer); });
    },
  });
  browser = await launchBrowser();
  const context = await browser.newContext();
  const page = await context.newPage();
  log = recordConsole(page);
  const run = async (query) => {
    await page.goto(server.url + "checks/" + query);
    await page.waitForFunction(() => self.mobrushChecks && self.mobrushChecks.done, null, { timeout: 90_000 });
    return page.evaluate(() => self.mobrushChecks);
  };
  const written = await run("");
  // The same origin's IndexedDB, read by a new visit.
  const read = await run("?phase=read");
  results = { written, read };
});

after(async () => {
  for (const timer of slowAnswers) clearTimeout(timer);
  await browser?.close();
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

const result = (name, phase = "written") => {
  assert.ok(!results[phase].aborted, `the checks page aborted: ${results[phase].aborted}\n${log.join("\n")}`);
  const found = results[phase].results.find((r) => r.name === name);
  assert.ok(found, `no result for ${name}\n${log.join("\n")}`);
  assert.ok(found.ok, `${name}: ${found.error}`);
  return found.detail;
};

test("the toolchain's charconv shim parses and prints numbers as the standard says", () => {
  assert.ok(result("charconv").cases > 20);
});

test("WebCrypto derives the desktop's keys and enciphers the bytes OpenSSL does", () => {
  assert.ok(result("cipher").bsonBytes > 0);
});

test("a save packed by the desktop reads in the browser, to the same document and BSON bytes", () => {
  const detail = result("saves");
  const desktopDump = JSON.parse(desktop("save", "dump", join(work, "desktop.dat")));
  assert.deepEqual(detail.document, desktopDump);
});

test("a save packed in the browser reads on the desktop", () => {
  const detail = result("saves");
  writeFileSync(join(work, "web.dat"), Buffer.from(detail.packedHex, "hex"));
  const fromWeb = JSON.parse(desktop("save", "dump", join(work, "web.dat")));
  const fromDesktop = JSON.parse(desktop("save", "dump", join(work, "desktop.dat")));
  assert.deepEqual(fromWeb, fromDesktop);
  assert.equal(fromWeb.LevelSave.Level, 12);
});

test("fetch answers statuses and keeps the time, size and abort bounds of the desktop client", () => {
  const detail = result("fetch");
  assert.match(detail.timeout, /timed out/);
  assert.match(detail.large, /larger than 1000 bytes/);
  assert.match(detail.aborted, /aborted/);
});

test("haptics vibrate through the browser's vibration call with the motor's patterns", () => {
  assert.equal(result("haptics").calls.length, 2);
});

test("the analytics outbox keeps its events in IndexedDB across visits", () => {
  const written = result("outbox", "written");
  const read = result("outbox", "read");
  assert.equal(written.count, 2);
  assert.equal(read.count, 2);
  assert.deepEqual(read.events, written.events);
  const [second] = read.events.map((line) => JSON.parse(line));
  assert.equal(second.platform, "appsflyer");
  assert.equal(second.kind, "user_property");
  assert.equal(second.name, "af_status");
  assert.deepEqual(second.parameters, {value: "Organic"});
  assert.equal(second.time, "2023-11-14T22:13:21.123Z");
});
