// Runs inside the game's module before it starts. The saves live in /save, an IndexedDB
// folder: read in before the game's first line runs, written back after every committed
// store write (Module.casebookPersist, called by the game) and when the page is hidden.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("casebook-saves");
  FS.syncfs(true, function (err) {
    if (err) console.error("casebook: the saved game could not be read from this browser's storage: " + err);
    removeRunDependency("casebook-saves");
  });
});

(function () {
  var running = false, again = false;
  Module.casebookPersisted = 0;  // copies finished, for tests that wait for one
  Module.casebookPersistIdle = function () { return !running && !again; };
  Module.casebookPersist = function () {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error("casebook: the game could not be saved to this browser's storage: " + err);
      else Module.casebookPersisted++;
      if (again) { again = false; Module.casebookPersist(); }
    });
  };
  // A last copy when the tab is hidden or closed (the game has already asked after its writes).
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden" && Module.calledRun) Module.casebookPersist();
  });
})();
