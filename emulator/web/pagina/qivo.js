// The live panel of one card: the emulator draws it and sends the changed rectangles as
// pictures; this page only puts them on the canvas and sends the pointers back.
"use strict";
(function () {
  const device = document.body.dataset.device;
  const lienzo = document.getElementById("lienzo");
  const g = lienzo.getContext("2d", { alpha: false });
  const aviso = document.getElementById("aviso");
  const menu = document.getElementById("menu");
  let ws = null;
  let placa = null;        // the plate in CSS pixels, where pointers may act
  let tamEnviado = "";
  let cola = Promise.resolve(); // pictures are put on the canvas in the order they came
  // For tests and the benchmark: pictures drawn so far and when the last one was.
  // marcas: the wall-clock time (ms) each picture reached the canvas; toque: when the last
  // pointer went out. Both only while a benchmark asks for them (window.qivo.mide = true).
  window.qivo = { cuadros: 0, ultimo: 0, bytes: 0, mide: false, marcas: [], toques: [] };

  function muestraAviso(texto) {
    aviso.textContent = texto;
    aviso.hidden = !texto;
  }

  function tam() {
    const r = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(window.innerWidth));
    const h = Math.max(1, Math.round(window.innerHeight));
    return { w: w, h: h, r: Math.min(4, Math.max(0.5, r)) };
  }

  function enviaTam() {
    if (!ws || ws.readyState !== WebSocket.OPEN) return;
    const t = tam();
    const clave = t.w + "x" + t.h + "@" + t.r;
    if (clave === tamEnviado) return;
    tamEnviado = clave;
    lienzo.width = Math.ceil(t.w * t.r);
    lienzo.height = Math.ceil(t.h * t.r);
    placa = null;
    ws.send(JSON.stringify({ t: "tam", w: t.w, h: t.h, r: t.r }));
  }

  function pinta(datos) {
    const v = new DataView(datos);
    const n = v.getUint16(0);
    let o = 2;
    const trozos = [];
    for (let i = 0; i < n; i++) {
      const x = v.getUint16(o), y = v.getUint16(o + 2), w = v.getUint16(o + 4), h = v.getUint16(o + 6);
      const tipo = v.getUint8(o + 8) === 1 ? "image/jpeg" : "image/png";
      const largo = v.getUint32(o + 9);
      o += 13;
      const blob = new Blob([new Uint8Array(datos, o, largo)], { type: tipo });
      o += largo;
      trozos.push(createImageBitmap(blob).then(function (b) { return { x: x, y: y, w: w, h: h, b: b }; }));
    }
    window.qivo.bytes += datos.byteLength;
    // Every rectangle of one change appears in the same frame.
    cola = cola.then(function () { return Promise.all(trozos); }).then(function (lista) {
      for (const t of lista) {
        g.drawImage(t.b, t.x, t.y, t.w, t.h);
        t.b.close();
      }
      window.qivo.cuadros++;
      window.qivo.ultimo = performance.now();
      if (window.qivo.mide) window.qivo.marcas.push(performance.timeOrigin + performance.now());
    }).catch(function () {});
  }

  function llenaMenu(lista) {
    const sitio = document.getElementById("lista-paneles");
    sitio.textContent = "";
    for (const t of lista) {
      const a = document.createElement("a");
      a.href = "/card/" + t.d;
      a.textContent = t.n;
      if (String(t.d) === device) a.className = "actual";
      sitio.appendChild(a);
    }
  }

  function conecta() {
    ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws/" + device);
    ws.binaryType = "arraybuffer";
    ws.onopen = function () {
      muestraAviso("");
      tamEnviado = "";
      enviaTam();
    };
    ws.onmessage = function (e) {
      if (typeof e.data !== "string") {
        pinta(e.data);
        return;
      }
      const m = JSON.parse(e.data);
      if (m.t === "placa") placa = window.qivo.placa = m;
      else if (m.t === "tarjetas") llenaMenu(m.l);
    };
    ws.onclose = function (e) {
      ws = null;
      placa = null;
      punteros.clear();
      // Closed on purpose (a new code, the card gone, a refused message): say why and stay.
      // Otherwise (the emulator restarting, the network) try again.
      if (e.code === 1006 || e.code === 1001 && !e.reason) {
        muestraAviso("…");
        setTimeout(conecta, 2000);
      } else {
        muestraAviso(e.reason || ("closed (" + e.code + ")"));
      }
    };
  }

  // ---- Pointers --------------------------------------------------------------------------------
  const punteros = new Set();

  function dentro(x, y) {
    return placa && x >= placa.x && y >= placa.y && x <= placa.x + placa.w && y <= placa.y + placa.h;
  }

  function envia(tipo, e) {
    if (!ws || ws.readyState !== WebSocket.OPEN || !placa) return;
    // Kept on the plate: a finger dragging a slider past its edge still moves it to the end.
    const x = Math.min(placa.x + placa.w, Math.max(placa.x, e.clientX));
    const y = Math.min(placa.y + placa.h, Math.max(placa.y, e.clientY));
    ws.send(JSON.stringify({ t: tipo, i: e.pointerId, x: x, y: y }));
    if (window.qivo.mide && tipo === "pd") window.qivo.toques.push(performance.timeOrigin + performance.now());
  }

  lienzo.addEventListener("pointerdown", function (e) {
    menu.hidden = true;
    if (e.button !== 0 || !dentro(e.clientX, e.clientY)) return;
    e.preventDefault();
    lienzo.setPointerCapture(e.pointerId);
    punteros.add(e.pointerId);
    envia("pd", e);
  });
  lienzo.addEventListener("pointermove", function (e) {
    if (punteros.has(e.pointerId)) envia("pm", e);
  });
  function fin(tipo) {
    return function (e) {
      if (!punteros.delete(e.pointerId)) return;
      envia(tipo, e);
    };
  }
  lienzo.addEventListener("pointerup", fin("pu"));
  lienzo.addEventListener("pointercancel", fin("pc"));
  lienzo.addEventListener("contextmenu", function (e) { e.preventDefault(); });

  // ---- Menu --------------------------------------------------------------------------------------
  document.getElementById("boton-menu").addEventListener("click", function () {
    menu.hidden = !menu.hidden;
  });
  document.getElementById("pantalla-completa").addEventListener("click", function () {
    menu.hidden = true;
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen();
  });

  let espera = 0;
  window.addEventListener("resize", function () {
    clearTimeout(espera);
    espera = setTimeout(enviaTam, 100);
  });
  conecta();
})();
