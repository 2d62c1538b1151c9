// Runs inside the game's script before main: the persistent folder, its copies
// to and from IndexedDB, and the small page-side API (Module.skyfold) that the
// page and the browser test read the game through.
//
// Property names the page uses are quoted so the Closure compiler keeps them.

/** The folder the settings store and the save files live in. */
var SKYFOLD_DATA = '/data';

/** Copies of the folder to IndexedDB: at most one in flight, one more queued. */
var skyfoldSync = {requested: false, inFlight: false, again: false, started: 0, finished: 0, failed: 0};

/** Something in the folder changed: one copy at the end of this frame. */
function skyfoldRequestSync() {
  skyfoldSync.requested = true;
}

/** The end of every frame: the copy, if one was asked for since the last. */
function skyfoldEndFrame() {
  if (!skyfoldSync.requested) return;
  skyfoldSync.requested = false;
  skyfoldSyncNow();
}

function skyfoldInData(path) {
  return typeof path == 'string' && path.indexOf(SKYFOLD_DATA + '/') == 0;
}

// Every change to the folder asks for a copy by itself, whoever made it: a
// file written and closed, renamed into place (the save files' atomic
// writes) or removed. The game does not have to remember to.
function skyfoldWatchData() {
  var close = FS.close, rename = FS.rename, unlink = FS.unlink;
  FS.close = function(stream) {
    var wrote = skyfoldInData(stream.path) && (stream.flags & 3) != 0; // O_WRONLY or O_RDWR
    close(stream);
    if (wrote) skyfoldRequestSync();
  };
  FS.rename = function(from, to) {
    rename(from, to);
    if (skyfoldInData(from) || skyfoldInData(to)) skyfoldRequestSync();
  };
  FS.unlink = function(path) {
    unlink(path);
    if (skyfoldInData(path)) skyfoldRequestSync();
  };
}

function skyfoldSyncNow() {
  if (skyfoldSync.inFlight) {
    skyfoldSync.again = true;
    return;
  }
  skyfoldSync.requested = false;
  skyfoldSync.inFlight = true;
  skyfoldSync.started++;
  FS.syncfs(false, function(error) {
    skyfoldSync.inFlight = false;
    if (error) {
      skyfoldSync.failed++;
      // Private windows may refuse storage; the game plays on, unsaved.
      console.warn('skyfold: could not save to browser storage: ' + error);
    } else {
      skyfoldSync.finished++;
    }
    if (skyfoldSync.again) {
      skyfoldSync.again = false;
      skyfoldSyncNow();
    }
  });
}

Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  FS.mkdir(SKYFOLD_DATA);
  FS.mount(IDBFS, {}, SKYFOLD_DATA);
  // main waits until what was saved before is back in the folder.
  addRunDependency('skyfold-storage');
  FS.syncfs(true, function(error) {
    if (error) console.warn('skyfold: browser storage unavailable, progress will not be kept: ' + error);
    // Watched only now: filling the folder from IndexedDB is no change to copy back.
    skyfoldWatchData();
    removeRunDependency('skyfold-storage');
  });
});

/** Calls a C function that takes one string and returns a JSON text. */
function skyfoldCallJson(fn, text) {
  var size = lengthBytesUTF8(text) + 1;
  var arg = _malloc(size);
  stringToUTF8(text, arg, size);
  var result = UTF8ToString(fn(arg));
  _free(arg);
  return JSON.parse(result);
}

Module['skyfold'] = {
  // A developer-console line; returns {"out": [JSON lines], "error": text}.
  'command': function(line) {
    return skyfoldCallJson(_skyfold_command, String(line));
  },
  // The on-screen rectangle of a live UI object in CSS pixels from the page's
  // top left ({x, y, width, height}), or null.
  'rect': function(name) {
    return skyfoldCallJson(_skyfold_rect, String(name));
  },
  // Frames drawn so far.
  'frames': function() {
    return _skyfold_frames();
  },
  // What draws: {"webgl": 2, "renderer": "..."}.
  'graphics': function() {
    return skyfoldCallJson(_skyfold_graphics, '');
  },
  // "none" before the first touch, then the audio context's state.
  'audio': function() {
    return skyfoldAudioState();
  },
  // How many OpenAL voices are playing, looping ones among them, and the
  // loudest gain among them.
  'voices': function() {
    var playing = 0, looping = 0, loudest = 0;
    var sources = typeof AL != 'undefined' && AL.currentCtx ? AL.currentCtx.sources : {};
    for (var id in sources) {
      var src = sources[id];
      if (src.state != 0x1012 /* AL_PLAYING */) continue;
      playing++;
      if (src.looping) looping++;
      loudest = Math.max(loudest, src.gain ? src.gain.gain.value : 1);
    }
    return {'playing': playing, 'looping': looping, 'loudest': loudest};
  },
  // Copies to IndexedDB so far.
  'storage': function() {
    return {
      'started': skyfoldSync.started,
      'finished': skyfoldSync.finished,
      'failed': skyfoldSync.failed,
      'busy': skyfoldSync.inFlight || skyfoldSync.again
    };
  },
  // Writes a file the way the save files are written (a temporary file
  // renamed into place), and reads one back (null when missing): for tests.
  'writeFile': function(path, bytes) {
    FS.writeFile(path + '.tmp', new Uint8Array(bytes));
    FS.rename(path + '.tmp', path);
  },
  'readFile': function(path) {
    try {
      return Array.from(FS.readFile(path));
    } catch (e) {
      return null;
    }
  },
  // performance.now() when the first frame had been drawn (0 until then).
  'firstFrameMs': 0
};

/**
 * After the first frame: the page's loading poster goes, and the service
 * worker that keeps the page for offline starts. Not earlier, so that
 * filling its cache never competes with the start for the network. Pages
 * served over plain http from another machine (a phone on the LAN) have no
 * service workers; they play online as before.
 */
function skyfoldAfterFirstFrame() {
  // The game draws now: the page's poster has done its part.
  var poster = document.getElementById('poster');
  if (poster) poster.hidden = true;
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.register('sw.js').catch(function(error) {
    console.warn('skyfold: no offline play: ' + error);
  });
}

function skyfoldAudioState() {
  var ctx = typeof AL != 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
  return ctx ? ctx.state : 'none';
}
