// Runs before the program on the page's main thread (not in the program's worker threads):
// starts the service worker thread and fills the persistent data folder from IndexedDB, and
// holds the program back until both are ready.
if (typeof ENVIRONMENT_IS_PTHREAD === "undefined" || !ENVIRONMENT_IS_PTHREAD) {
  Module["preRun"] = [].concat(Module["preRun"] || [], function () {
    addRunDependency("mobrush-services");
    const services = new Worker(Module["locateFile"] ? Module["locateFile"]("services-worker.js", "") : "services-worker.js");
    services.onmessage = function (event) {
      if (event.data && event.data.type === "ready") removeRunDependency("mobrush-services");
    };
    services.onerror = function (event) { err("The service worker failed: " + (event.message || event)); };
    Module["mobrushServices"] = services;

    // The persistent data folder: what earlier visits stored is read back before main().
    const folder = Module["mobrushDataFolder"] || "/data";
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency("mobrush-storage");
    const storage = Module["mobrushStorage"] = {folder: folder, flushes: 0, failures: 0, lastError: null, running: false, again: false, loaded: false};
    FS.syncfs(true, function (error) {
      if (error) { storage.failures++; storage.lastError = String(error); err("Cannot read the stored data: " + error); }
      // What came back, for people and checks: each file's size and FNV-1a sum.
      storage.restored = {};
      for (const name of FS.readdir(folder)) {
        const path = folder + "/" + name;
        if (!FS.isFile(FS.stat(path).mode)) continue;
        const bytes = FS.readFile(path);
        let sum = 0x811c9dc5;
        for (let i = 0; i < bytes.length; ++i) sum = Math.imul(sum ^ bytes[i], 16777619) >>> 0;
        storage.restored[name] = {size: bytes.length, sum: sum};
      }
      storage.loaded = true;
      removeRunDependency("mobrush-storage");
    });
  });
}
