// Starts the game in the page: one tab at a time, the player's data folder on the browser's storage, the
// language from the browser, then the game's own files.
'use strict';

(function () {
  const notice = document.getElementById('notice');
  function show(text) {
    notice.textContent = text;
    notice.style.display = 'flex';
  }

  // The game's language column from the browser's list of languages (the first one the game has wins);
  // LANG is what the game reads as the system's locale.
  function locale() {
    const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || 'en'];
    const first = String(list[0] || 'en');
    return first.replace('-', '_') + '.UTF-8';
  }

  const params = new URLSearchParams(location.search);
  let persisting = false, again = false;
  const fonts = {};

  const Module = {
    canvas: document.getElementById('canvas'),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    fmStorageError: '',
    preRun: [function () {
      Module.ENV.LANG = locale();
      const FS = Module.FS;
      FS.mkdir('/data');
      FS.mount(Module.IDBFS, {}, '/data');
      Module.addRunDependency('player-data');
      try {
        FS.syncfs(true, (err) => {
          if (err) Module.fmStorageError = 'the browser does not let the game keep its data (' + err + ')';
          Module.removeRunDependency('player-data');
        });
      } catch (err) {
        Module.fmStorageError = 'the browser does not let the game keep its data (' + err + ')';
        Module.removeRunDependency('player-data');
      }
    }],
    onRuntimeInitialized: function () {
      if (Module.fmStorageError) Module.ccall('fm_web_storage_refused', null, ['string'], [Module.fmStorageError]);
    },
    // The game saved: copy the data folder to IndexedDB (one copy at a time; the last request always runs).
    fmPersist: function () {
      if (persisting) { again = true; return; }
      persisting = true;
      Module.FS.syncfs(false, (err) => {
        persisting = false;
        if (err) {
          Module.ccall('fm_web_storage_refused', null, ['string'],
                       ['the browser refused to store the game (' + err + ')']);
        } else {
          Module.ccall('fm_web_storage_persisted', null, [], []);
        }
        if (again) { again = false; Module.fmPersist(); }
      });
    },
    fmFirstFrame: function () {
      window.fmFirstFrameAt = performance.now();
      document.dispatchEvent(new Event('fm-first-frame'));
      if (params.get('script')) runScriptFile(params.get('script'));
    },
    fmFailed: function (line) { show(line); },
    // A font the game holds only a stand-in for (CJK, Thai): fetched once, written over the stand-in.
    fmFetchFont: function (file) {
      fonts[file] = fonts[file] || fetch('fonts/' + file.split('/').pop()).then((r) => {
        if (!r.ok) throw new Error(r.status);
        return r.arrayBuffer();
      }).then((bytes) => {
        Module.FS.writeFile(file, new Uint8Array(bytes));
        Module.ccall('fm_web_font_arrived', null, [], []);
      }).catch((err) => console.warn('font ' + file + ' could not be fetched: ' + err));
    },
  };
  window.Module = Module;

  // The headless runner's scripts on the live game, and where a node is, in CSS pixels of the page.
  window.fmGame = {
    run: (text) => JSON.parse(Module.ccall('fm_web_run_script', 'string', ['string'], [text])),
    nodeRect: (path) => {
      const r = JSON.parse(Module.ccall('fm_web_node_rect', 'string', ['string'], [path]));
      if (!r) return null;
      const canvas = Module.canvas, box = canvas.getBoundingClientRect();
      const sx = box.width / canvas.width, sy = box.height / canvas.height;
      return { x: box.left + r.x * sx, y: box.top + r.y * sy, w: r.w * sx, h: r.h * sy };
    },
    flush: () => Module.ccall('fm_web_flush', 'number', [], []),
  };
  // ?script=FILE: a script file served beside the game runs once the first frame is drawn; its result is
  // window.fmScriptResult ({code, error, output}) and its output goes to the console.
  function runScriptFile(name) {
    fetch(name).then((r) => {
      if (!r.ok) throw new Error('cannot fetch the script ' + name + ': ' + r.status);
      return r.text();
    }).then((text) => {
      const result = window.fmGame.run(text);
      if (result.output) console.log(result.output);
      if (result.code !== 0) console.warn('script: ' + result.error);
      window.fmScriptResult = result;
    }).catch((err) => {
      window.fmScriptResult = { code: 2, error: String(err), output: '' };
    });
  }

  // What is typed into the page's text field goes to the game's field; the field itself stays empty.
  const entry = document.getElementById('text-entry');
  entry.addEventListener('input', () => {
    if (entry.value && Module._fm_web_text) Module.ccall('fm_web_text', null, ['string'], [entry.value]);
    entry.value = '';
  });

  addEventListener('pagehide', () => { if (Module._fm_web_page_leaving) Module._fm_web_page_leaving(); });

  // Installable, and playable offline after the first visit.
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('sw.js').catch((err) => console.warn('no offline copy: ' + err));
  }

  function load(src) {
    const s = document.createElement('script');
    s.src = src;
    s.async = false;
    document.body.appendChild(s);
  }
  function start() {
    load('finmerry.data.js');
    load('finmerry.js');
  }

  // One game per player's data: a second tab says so, as a second copy on the desktop does.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('finmerry-game', { ifAvailable: true }, (lock) => {
      if (!lock) {
        show('Finmerry is already open in another tab or window. Close it there to play here.');
        window.fmOpenElsewhere = true;
        return;
      }
      start();
      return new Promise(() => {});  // held while the page lives
    });
  } else {
    start();
  }
})();
