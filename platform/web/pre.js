// Runs in the page before the game's main(): the game's two folders, the player's folder kept in
// IndexedDB, sound that starts on the first tap or key, the page's hide and show as the app's
// background and foreground, and downloads as the gallery. Linked in with --pre-js.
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
  // A hidden page is an app in the background: the game hears it as a phone's app does
  // (plat::web::pv_web_visibility), the sound stops (SDL's web audio plays on by itself, where
  // a phone stops the app's audio), and the store is saved, as a page that is hidden may never
  // come back (a phone closes background tabs).
  var pvAudioHeld = false;  // the sound was running when the page was hidden
  document.addEventListener('visibilitychange', function() {
    var hidden = document.visibilityState === 'hidden';
    // (Before the game runs, or after it stopped, there is no game to tell.)
    if (runtimeInitialized && !ABORT) Module['_pv_web_visibility'](hidden ? 1 : 0);
    var sdl = Module['SDL2'];
    var ctx = sdl && sdl.audioContext;
    if (hidden) {
      pvAudioHeld = !!(ctx && ctx.state === 'running' && ctx.suspend);
      if (pvAudioHeld) ctx.suspend();
      pvSyncStore(true);
    } else if (pvAudioHeld) {
      pvAudioHeld = false;
      if (ctx && ctx.state !== 'running' && ctx.resume) ctx.resume();
    }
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

// The page's gallery: a picture the game saves becomes a download (plat::web::Download). 0: the
// browser took the file; 1: no page to save from; 2: the browser cannot save a link as a file;
// 3: it refused (the reason in the console).
Module['pvDownload'] = function(bytes, name, type) {
  if (typeof document === 'undefined' || typeof Blob === 'undefined' || typeof URL === 'undefined' ||
      !URL.createObjectURL || !document.body) {
    return 1;
  }
  var link = document.createElement('a');
  if (!('download' in link)) return 2;
  try {
    var url = URL.createObjectURL(new Blob([bytes], {type: type}));  // the Blob keeps a copy
    link.href = url;
    link.download = name;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    // The browser reads the file after the click; the address is let go well after that.
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
    return 0;
  } catch (e) {
    console.error('gallery: the browser refused the download of ' + name + ': ' + e);
    return 3;
  }
};

// The running game's look-only automation commands (docs/automation.md): find, active, text and
// tree, and state (frame, time, unscaledTime, background, hidden). Module.pvQuery({cmd: 'find', path: 'HomeScreen/BattleBtn'}) -> {ok, position, device}.
Module['pvQuery'] = function(command) {
  return JSON.parse(Module['ccall']('pv_web_query', 'string', ['string'], [JSON.stringify(command)]));
};
