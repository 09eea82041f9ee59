// Runs in the page before the game's main(): the game's two folders, the player's folder kept in
// IndexedDB, and sound that starts on the first tap or key. Linked in with --pre-js.
//
//   /data/   the game data, packed beside the game (pellavine.data), read-only
//   /store/  the player's folder on IDBFS: read from IndexedDB before main() starts, written
//            back after each store commit (plat::web::StoreChanged) and when the page is hidden
//            or left. Without IndexedDB it stays in memory and the page says progress is lost.
var pvStore = {mounted: false, busy: false, again: false, synced: 0, failed: 0};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  ENV['PELLAVINE_ASSETS_DIR'] = '/data/';
  ENV['PELLAVINE_DATA_DIR'] = '/store/';
  FS.mkdir('/store');
  if (typeof indexedDB === 'undefined' || Module['pvNoIndexedDB']) return;
  FS.mount(IDBFS, {}, '/store');
  addRunDependency('pv-store');
  FS.syncfs(true, function(err) {
    if (err) {
      // A browser that refuses IndexedDB (private mode, blocked storage): the game runs, and
      // the page tells the player that progress will not last.
      console.error('store: cannot read the saved progress from IndexedDB: ' + err);
      if (Module['pvNotice']) Module['pvNotice']('Saved progress could not be read; progress will not be kept.');
    } else {
      pvStore.mounted = true;
    }
    removeRunDependency('pv-store');
  });
});

// Copies /store to IndexedDB. One copy at a time; asks during a copy make one more after it.
// `now`: at once (the page is going away), else after the current frame's other writes.
function pvSyncStore(now) {
  if (!pvStore.mounted) return;
  if (pvStore.busy) {
    pvStore.again = true;
    return;
  }
  pvStore.busy = true;
  var run = function() {
    FS.syncfs(false, function(err) {
      pvStore.busy = false;
      if (err) {
        pvStore.failed++;
        console.error('store: cannot write the progress to IndexedDB: ' + err);
      } else {
        pvStore.synced++;
      }
      if (pvStore.again) {
        pvStore.again = false;
        pvSyncStore(false);
      }
    });
  };
  if (now) run(); else setTimeout(run, 0);
}
Module['pvSyncStore'] = pvSyncStore;
Module['pvStore'] = pvStore;
Module['pvStoreIdle'] = function() {
  return !pvStore.busy && !pvStore.again;
};

if (typeof document !== 'undefined') {
  // A page that is hidden may never come back (a phone closes background tabs): save now.
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') pvSyncStore(true);
  });
  window.addEventListener('pagehide', function() {
    pvSyncStore(true);
  });

  // Browsers start audio only from a user gesture. SDL resumes its audio context on some
  // events, not on a touch in every browser: every tap, click and key resumes it here.
  var pvResumeAudio = function() {
    var sdl = Module['SDL2'];
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state !== 'running' && ctx.resume) ctx.resume();
  };
  ['touchstart', 'touchend', 'pointerdown', 'pointerup', 'mousedown', 'click', 'keydown']
      .forEach(function(type) {
        document.addEventListener(type, pvResumeAudio, {capture: true, passive: true});
      });
}

// The running game's look-only automation commands (docs/automation.md): find, active, text and
// tree. Module.pvQuery({cmd: 'find', path: 'HomeScreen/BattleBtn'}) -> {ok, position, device}.
Module['pvQuery'] = function(command) {
  return JSON.parse(Module['ccall']('pv_web_query', 'string', ['string'], [JSON.stringify(command)]));
};
