// One card's live panel in a box of the page: the emulator draws it and sends the changed
// rectangles as pictures; this script only puts them on a canvas and sends the pointers back.
// The single panel page, each panel of a board and each thumbnail of the start page is one of
// these. It never lets a panel look live when it is not: while the emulator has lost QIVO, the
// card is not linked, the emulator cannot be reached or the code changed, the panel is dimmed,
// a notice says why and taps do nothing.
"use strict";
(function () {
  const T = window.qivoTextos || {};
  function texto(clave, valor) {
    const t = T[clave] || clave;
    return valor === undefined ? t : t.replace("%1", valor);
  }

  // How long to wait before trying again: the emulator restarting is back within a second or
  // two, so a wall tablet shows its panel again without a tap; a crowded emulator is asked
  // rarely.
  const REINTENTO_MS = 1000;
  const REINTENTO_LLENO_MS = 15000;
  const REINTENTO_CERRADO_MS = 5000;
  // Close codes of the emulator: the session's code changed (the page must not try again: a
  // stale pass is never a way in), and too many panel views open.
  const CIERRE_CODIGO = 4001;
  const CIERRE_LLENO = 4008;

  // Pictures decoded off the main thread where the browser can; older browsers (no
  // createImageBitmap) go through an image element.
  function decodifica(blob) {
    if (typeof window.createImageBitmap === "function")
      return window.createImageBitmap(blob).then(function (b) { return { img: b, fin: function () { b.close(); } }; });
    return new Promise(function (bien, mal) {
      const url = URL.createObjectURL(blob);
      const img = new Image();
      img.onload = function () { bien({ img: img, fin: function () { URL.revokeObjectURL(url); } }); };
      img.onerror = function () { URL.revokeObjectURL(url); mal(new Error("picture")); };
      img.src = url;
    });
  }

  // Opciones: device, sitio (the box, an element the panel fills), miniatura (no pointers, no
  // menu list), alPlaca (called with the plate when it moves), alTarjetas (the emulator's list
  // of panels), id (the canvas's id).
  function Panel(o) {
    this.o = o;
    this.device = o.device;
    this.sitio = o.sitio;
    this.sitio.classList.add("caja-panel");
    this.lienzo = document.createElement("canvas");
    this.lienzo.className = "lienzo";
    if (o.id) this.lienzo.id = o.id;
    this.aviso = document.createElement("div");
    this.aviso.className = "aviso";
    this.sitio.appendChild(this.lienzo);
    this.sitio.appendChild(this.aviso);
    this.g = this.lienzo.getContext("2d", { alpha: false });
    this.ws = null;
    this.tamEnviado = "";
    this.cola = Promise.resolve(); // pictures reach the canvas in the order they came
    this.punteros = new Set();
    this.estado = "";
    this.desde = 0;    // when the emulator was last reached, while it is not
    this.reloj = 0;    // the notice's seconds while the emulator is away
    this.espera = 0;   // the next try
    this.fallos = 0;   // sockets that failed in a row while the emulator answered
    this.parado = false;
    // For tests and the benchmark: pictures drawn so far and when; marcas and toques only while
    // a benchmark asks for them (mide = true).
    this.q = { cuadros: 0, ultimo: 0, bytes: 0, mide: false, marcas: [], toques: [], placa: null,
               estado: "", device: o.device };
    if (!o.miniatura) this.atiendePunteros();
    if (!("WebSocket" in window)) {
      this.pon("sinWs", texto("sinWs"));
      return;
    }
    this.pon("conectando", texto("conectando"));
    this.conecta();
  }

  // The state shown: "vivo" only when the emulator says the card is live. Every other state
  // dims the panel under its notice.
  Panel.prototype.pon = function (estado, aviso) {
    this.estado = this.q.estado = estado;
    this.aviso.textContent = aviso || "";
    this.aviso.hidden = !aviso;
    this.sitio.classList.toggle("apagado", estado !== "vivo");
    if (estado !== "vivo") this.punteros.clear();
    if (estado !== "lejos") {
      clearInterval(this.reloj);
      this.reloj = 0;
    }
  };

  Panel.prototype.tam = function () {
    const r = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(this.sitio.clientWidth));
    const h = Math.max(1, Math.round(this.sitio.clientHeight));
    return { w: w, h: h, r: Math.min(4, Math.max(0.5, r)) };
  };

  // The box changed size (or the socket just opened): the emulator draws for the new size.
  Panel.prototype.redimensiona = function () {
    const ws = this.ws;
    if (!ws || ws.readyState !== WebSocket.OPEN) return;
    const t = this.tam();
    const clave = t.w + "x" + t.h + "@" + t.r;
    if (clave === this.tamEnviado) return;
    this.tamEnviado = clave;
    this.lienzo.width = Math.ceil(t.w * t.r);
    this.lienzo.height = Math.ceil(t.h * t.r);
    this.placa = this.q.placa = null;
    ws.send(JSON.stringify({ t: "tam", w: t.w, h: t.h, r: t.r }));
  };

  Panel.prototype.pinta = function (datos) {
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
      trozos.push(decodifica(blob).then(function (d) { return { x: x, y: y, w: w, h: h, d: d }; }));
    }
    const q = this.q, g = this.g;
    q.bytes += datos.byteLength;
    // Every rectangle of one change appears in the same frame.
    this.cola = this.cola.then(function () { return Promise.all(trozos); }).then(function (lista) {
      for (const t of lista) {
        g.drawImage(t.d.img, t.x, t.y, t.w, t.h);
        t.d.fin();
      }
      q.cuadros++;
      q.ultimo = performance.now();
      if (q.mide) q.marcas.push(performance.timeOrigin + performance.now());
    }).catch(function () {});
  };

  Panel.prototype.conecta = function () {
    if (this.parado) return;
    const yo = this;
    const ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws/" + this.device);
    this.ws = ws;
    ws.binaryType = "arraybuffer";
    ws.onopen = function () {
      yo.desde = 0;
      yo.fallos = 0;
      yo.tamEnviado = "";
      yo.redimensiona();
    };
    ws.onmessage = function (e) {
      if (typeof e.data !== "string") {
        yo.pinta(e.data);
        return;
      }
      let m;
      try { m = JSON.parse(e.data); } catch (x) { return; }
      if (m.t === "placa") {
        yo.placa = yo.q.placa = m;
        if (yo.o.alPlaca) yo.o.alPlaca(yo, m);
      } else if (m.t === "tarjetas") {
        if (yo.o.alTarjetas) yo.o.alTarjetas(m.l);
      } else if (m.t === "enlace") {
        if (m.e === "vivo") yo.pon("vivo", "");
        else yo.pon(m.e === "qivo" ? "qivo" : "tarjeta", texto(m.e === "qivo" ? "sinQivo" : "sinEnlace"));
      }
    };
    ws.onclose = function (e) {
      if (yo.ws !== ws) return;
      yo.ws = null;
      yo.placa = yo.q.placa = null;
      yo.cerrado(e);
    };
  };

  Panel.prototype.cerrado = function (e) {
    if (this.parado) return;
    const motivo = e.reason || "";
    if (e.code === CIERRE_CODIGO || (e.code === 1008 && /code/.test(motivo))) {
      // A new code: only a scan of the new QR code lets this tablet in again.
      this.pon("codigo", texto("codigo"));
      return;
    }
    if (e.code === CIERRE_LLENO) {
      this.pon("lleno", texto("demasiados", motivo || e.code));
      this.otraVez(REINTENTO_LLENO_MS);
      return;
    }
    if (e.code === 1006 || (e.code === 1001 && !motivo)) {
      // Gone without a word: the emulator stopped, or the network. Ask what answers first.
      this.pon("conectando", texto("conectando"));
      this.sondea();
      return;
    }
    this.pon("cerrado", texto("cerrado", motivo || e.code));
    this.otraVez(REINTENTO_CERRADO_MS);
  };

  Panel.prototype.otraVez = function (ms) {
    const yo = this;
    clearTimeout(this.espera);
    this.espera = setTimeout(function () { yo.conecta(); }, ms);
  };

  // The socket went without a word, or never opened. A plain request tells an emulator that is
  // away from one that refuses this browser or has no such card: only a refusal stops the
  // tries (a tablet that kept knocking with a stale pass would never get in).
  Panel.prototype.sondea = function () {
    const yo = this;
    if (this.parado) return;
    fetch("/cards.json", { cache: "no-store", credentials: "same-origin" }).then(function (r) {
      if (yo.parado) return;
      if (r.status === 403) {
        yo.pon("codigo", texto("codigo"));
        return;
      }
      if (!r.ok) {
        yo.sinEmulador();
        return;
      }
      return r.json().then(function (lista) {
        yo.desde = 0;
        const esta = lista.some(function (t) { return String(t.d) === String(yo.device); });
        // A card that is there but not linked still opens: the emulator then says so itself.
        if (!esta) yo.pon("tarjeta", texto("sinEnlace"));
        else if (yo.estado === "lejos") yo.pon("conectando", texto("conectando"));
        // A socket that keeps failing while the emulator answers is tried less and less often.
        yo.otraVez(esta ? Math.min(200 * Math.pow(2, yo.fallos++), 5000) : REINTENTO_MS * 2);
      });
    }).catch(function () { yo.sinEmulador(); });
  };

  Panel.prototype.sinEmulador = function () {
    const yo = this;
    if (this.parado) return;
    if (!this.desde) this.desde = Date.now();
    const dice = function () {
      yo.aviso.textContent = texto("sinEmulador", Math.round((Date.now() - yo.desde) / 1000));
    };
    if (this.estado !== "lejos") {
      this.pon("lejos", " ");
      this.reloj = setInterval(dice, 1000);
    }
    dice();
    clearTimeout(this.espera);
    this.espera = setTimeout(function () { yo.sondea(); }, REINTENTO_MS);
  };

  Panel.prototype.cierra = function () {
    this.parado = true;
    clearTimeout(this.espera);
    clearInterval(this.reloj);
    if (this.ws) this.ws.close(1000);
    this.ws = null;
    if (this.sitio.parentNode) this.sitio.textContent = "";
  };

  // ---- Pointers ------------------------------------------------------------------------------
  Panel.prototype.local = function (e) {
    const r = this.lienzo.getBoundingClientRect();
    return { x: e.clientX - r.left, y: e.clientY - r.top };
  };

  Panel.prototype.dentro = function (p) {
    const a = this.placa;
    return a && p.x >= a.x && p.y >= a.y && p.x <= a.x + a.w && p.y <= a.y + a.h;
  };

  Panel.prototype.envia = function (tipo, e) {
    const ws = this.ws, a = this.placa;
    if (!ws || ws.readyState !== WebSocket.OPEN || !a) return;
    const p = this.local(e);
    // Kept on the plate: a finger dragging a slider past its edge still moves it to the end.
    const x = Math.min(a.x + a.w, Math.max(a.x, p.x));
    const y = Math.min(a.y + a.h, Math.max(a.y, p.y));
    ws.send(JSON.stringify({ t: tipo, i: e.pointerId, x: x, y: y }));
    if (this.q.mide && tipo === "pd") this.q.toques.push(performance.timeOrigin + performance.now());
  };

  Panel.prototype.atiendePunteros = function () {
    const yo = this, c = this.lienzo;
    c.addEventListener("pointerdown", function (e) {
      if (yo.o.alTocar) yo.o.alTocar(e);
      // A panel that is not live takes no touch: its notice says so.
      if (e.button !== 0 || yo.estado !== "vivo" || !yo.dentro(yo.local(e))) return;
      e.preventDefault();
      c.setPointerCapture(e.pointerId);
      yo.punteros.add(e.pointerId);
      yo.envia("pd", e);
    });
    c.addEventListener("pointermove", function (e) {
      if (yo.punteros.has(e.pointerId)) yo.envia("pm", e);
    });
    function fin(tipo) {
      return function (e) {
        if (!yo.punteros.delete(e.pointerId)) return;
        yo.envia(tipo, e);
      };
    }
    c.addEventListener("pointerup", fin("pu"));
    c.addEventListener("pointercancel", fin("pc"));
    c.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  };

  window.QivoPanel = Panel;
  window.qivoTexto = texto;
})();
