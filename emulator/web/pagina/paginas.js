// The pages around the panels: one card's panel on the whole screen, a board of several
// cards, and the start page with a live thumbnail per card. Each panel is a QivoPanel.
"use strict";
(function () {
  const texto = window.qivoTexto || function (c) { return c; };
  const cuerpo = document.body;

  // A home-screen bookmark opens the page that was added, the board with its cards included.
  const manifiesto = document.querySelector("link[rel=manifest]");
  if (manifiesto) manifiesto.href = "/manifest.json?start=" + location.pathname;

  // ---- The menu button ---------------------------------------------------------------------
  // It never covers a part: it goes to a corner the plates leave free; where none is, it stays
  // faded out of the way until the screen is touched near it.
  const LADO = 40, MARGEN = 6, CERCA = 80;
  const boton = document.getElementById("boton-menu");
  const menu = document.getElementById("menu");
  let placas = () => [];
  let visto = 0;

  function cruza(a, b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  }

  function colocaBoton() {
    if (!boton) return;
    const W = window.innerWidth, H = window.innerHeight;
    const esquinas = [
      { x: W - LADO - MARGEN, y: MARGEN }, { x: MARGEN, y: MARGEN },
      { x: W - LADO - MARGEN, y: H - LADO - MARGEN }, { x: MARGEN, y: H - LADO - MARGEN }];
    const lista = placas();
    let sitio = null;
    for (const e of esquinas) {
      const caja = { x: e.x, y: e.y, w: LADO, h: LADO };
      if (!lista.some(function (p) { return cruza(caja, p); })) { sitio = e; break; }
    }
    boton.classList.toggle("escondido", !sitio);
    const e = sitio || esquinas[0];
    boton.style.left = e.x + "px";
    boton.style.top = e.y + "px";
    menu.style.left = Math.max(MARGEN, Math.min(e.x, W - 220)) + "px";
    menu.style.top = (e.y > H / 2 ? Math.max(MARGEN, e.y - 8 - menu.offsetHeight) : e.y + LADO + 6) + "px";
    window.qivoBoton = { x: e.x, y: e.y, w: LADO, h: LADO, libre: !!sitio };
  }

  // A touch near a hidden button shows it for a while.
  function tocado(e) {
    if (!boton || !boton.classList.contains("escondido")) return;
    const b = boton.getBoundingClientRect();
    const dx = Math.max(b.left - e.clientX, 0, e.clientX - b.right);
    const dy = Math.max(b.top - e.clientY, 0, e.clientY - b.bottom);
    if (dx * dx + dy * dy > CERCA * CERCA) return;
    boton.classList.add("visto");
    clearTimeout(visto);
    visto = setTimeout(function () { boton.classList.remove("visto"); }, 4000);
  }

  function llenaMenu(lista) {
    const sitio = document.getElementById("lista-paneles");
    if (!sitio) return;
    sitio.textContent = "";
    const todos = document.createElement("a");
    todos.href = "/";
    todos.textContent = texto("todos");
    sitio.appendChild(todos);
    for (const t of lista) {
      const a = document.createElement("a");
      a.href = "/card/" + t.d;
      a.textContent = t.n;
      if (location.pathname === a.pathname) a.className = "actual";
      sitio.appendChild(a);
    }
    colocaBoton();
  }

  function preparaMenu() {
    if (!boton) return;
    boton.addEventListener("click", function () {
      menu.hidden = !menu.hidden;
      colocaBoton();
    });
    document.getElementById("pantalla-completa").addEventListener("click", function () {
      menu.hidden = true;
      if (document.fullscreenElement) document.exitFullscreen();
      else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen();
    });
    document.addEventListener("pointerdown", function (e) {
      if (!menu.contains(e.target) && e.target !== boton) menu.hidden = true;
      tocado(e);
    }, true);
  }

  function alRedimensionar(fn) {
    let espera = 0;
    window.addEventListener("resize", function () {
      clearTimeout(espera);
      espera = setTimeout(fn, 100);
    });
  }

  // Plates in page pixels.
  function placasDe(paneles) {
    const l = [];
    for (const p of paneles) {
      if (!p.placa) continue;
      const r = p.lienzo.getBoundingClientRect();
      l.push({ x: r.left + p.placa.x, y: r.top + p.placa.y, w: p.placa.w, h: p.placa.h });
    }
    return l;
  }

  // ---- One card's panel --------------------------------------------------------------------
  function paginaPanel() {
    const sitio = document.getElementById("sitio");
    const p = new window.QivoPanel({
      device: cuerpo.dataset.device, sitio: sitio, id: "lienzo",
      alPlaca: colocaBoton, alTarjetas: llenaMenu,
    });
    window.qivo = p.q;
    window.qivoPaneles = [p];
    placas = function () { return placasDe([p]); };
    preparaMenu();
    colocaBoton();
    alRedimensionar(function () { p.redimensiona(); colocaBoton(); });
  }

  // ---- A board of several cards ------------------------------------------------------------
  // The boxes share the screen in the grid (columns x rows) that shows the plates largest;
  // a plate's shape is known once the emulator has placed it.
  const HUECO = 4;
  const MARGEN_PLACA = 8; // the emulator keeps this much round a plate that fills its box
  function paginaTablero() {
    const tablero = document.getElementById("tablero");
    const devices = (cuerpo.dataset.devices || "").split(",").filter(function (d) { return d !== ""; });
    const paneles = [];
    const forma = {}; // device -> width / height of its plate
    function reparte() {
      const W = tablero.clientWidth, H = tablero.clientHeight, n = paneles.length;
      if (!n) return;
      let mejor = null;
      for (let c = 1; c <= n; c++) {
        const f = Math.ceil(n / c);
        const cw = (W - HUECO * (c - 1)) / c, ch = (H - HUECO * (f - 1)) / f;
        let area = 0;
        for (const p of paneles) {
          const a = forma[p.device] || 1.6;
          const esc = Math.min(cw / a, ch);
          area += esc * esc * a;
        }
        if (!mejor || area > mejor.area + 1) mejor = { c: c, f: f, cw: cw, ch: ch, area: area };
      }
      // Rows no taller than their plates need, a little spare height between them and the rest
      // above and below: the board stays together in the middle of a tall screen.
      const altos = [];
      paneles.forEach(function (p, i) {
        const fila = Math.floor(i / mejor.c), a = forma[p.device] || 1.6;
        const alto = Math.min(mejor.ch, (mejor.cw - 2 * MARGEN_PLACA) / a + 2 * MARGEN_PLACA);
        altos[fila] = Math.max(altos[fila] || 0, alto);
      });
      const sobra = Math.max(0, H - HUECO * (mejor.f - 1) - altos.reduce(function (x, y) { return x + y; }, 0));
      const entre = mejor.f > 1 ? Math.min(sobra / (mejor.f + 1), 24) : 0;
      const tops = [];
      let y = (sobra - entre * (mejor.f - 1)) / 2;
      for (let f = 0; f < mejor.f; f++) {
        tops.push(y);
        y += altos[f] + HUECO + entre;
      }
      paneles.forEach(function (p, i) {
        const fila = Math.floor(i / mejor.c), col = i % mejor.c;
        // A last row with fewer boxes is centred.
        const enFila = Math.min(mejor.c, n - fila * mejor.c);
        const x0 = (W - (enFila * mejor.cw + (enFila - 1) * HUECO)) / 2;
        const s = p.sitio.style;
        s.left = Math.round(x0 + col * (mejor.cw + HUECO)) + "px";
        s.top = Math.round(tops[fila]) + "px";
        s.width = Math.floor(mejor.cw) + "px";
        s.height = Math.floor(altos[fila]) + "px";
        p.redimensiona();
      });
      colocaBoton();
    }
    for (const d of devices) {
      const caja = document.createElement("div");
      caja.className = "caja-tablero";
      tablero.appendChild(caja);
      paneles.push(new window.QivoPanel({
        device: d, sitio: caja,
        alPlaca: function (p, placa) {
          const a = placa.w / placa.h;
          const antes = forma[p.device];
          forma[p.device] = a;
          if (!antes || Math.abs(antes - a) > 0.01) reparte();
          else colocaBoton();
        },
        alTarjetas: llenaMenu,
      }));
    }
    document.getElementById("pantalla-completa").textContent = texto("pantalla");
    window.qivoPaneles = paneles;
    window.qivo = paneles.length ? paneles[0].q : {};
    placas = function () { return placasDe(paneles); };
    preparaMenu();
    reparte();
    alRedimensionar(reparte);
  }

  // ---- The start page ------------------------------------------------------------------------
  // The list follows the cards as they link and go; each has a live thumbnail, and ticked cards
  // open together as a board.
  const MUESTRA_MS = 3000;
  function paginaInicio() {
    const ul = document.querySelector("ul.tarjetas");
    const abre = document.getElementById("abre-tablero");
    const ayuda = document.getElementById("ayuda-tablero");
    const fichas = new Map(); // device -> { li, panel, nombre }
    const elegidos = new Set();
    let vacia = null;
    ayuda.textContent = texto("eligeTablero");
    abre.textContent = texto("abreTablero");

    function actualizaBoton() {
      const l = [];
      fichas.forEach(function (f, d) { if (elegidos.has(d)) l.push(d); });
      abre.disabled = l.length === 0;
      abre.dataset.destino = "/board/" + l.join(",");
    }
    abre.addEventListener("click", function () {
      if (!abre.disabled) location.href = abre.dataset.destino;
    });

    function ficha(t) {
      const d = String(t.d);
      const li = document.createElement("li");
      li.dataset.device = d;
      const mini = document.createElement("div");
      mini.className = "mini";
      mini.addEventListener("click", function () { location.href = "/card/" + d; });
      const a = document.createElement("a");
      a.href = "/card/" + d;
      a.textContent = t.n;
      const etiqueta = document.createElement("label");
      const caja = document.createElement("input");
      caja.type = "checkbox";
      caja.checked = elegidos.has(d);
      caja.addEventListener("change", function () {
        if (caja.checked) elegidos.add(d);
        else elegidos.delete(d);
        actualizaBoton();
      });
      etiqueta.appendChild(caja);
      etiqueta.appendChild(document.createTextNode(" " + texto("tablero")));
      li.appendChild(mini);
      li.appendChild(a);
      li.appendChild(etiqueta);
      return { li: li, a: a, nombre: t.n, panel: new window.QivoPanel({ device: d, sitio: mini, miniatura: true }) };
    }

    function pon(lista) {
      const vistos = new Set();
      for (const t of lista) {
        const d = String(t.d);
        vistos.add(d);
        let f = fichas.get(d);
        if (!f) {
          f = ficha(t);
          fichas.set(d, f);
        } else if (f.nombre !== t.n) {
          f.nombre = f.a.textContent = t.n;
        }
        ul.appendChild(f.li); // in the emulator's order
      }
      fichas.forEach(function (f, d) {
        if (vistos.has(d)) return;
        f.panel.cierra();
        f.li.remove();
        fichas.delete(d);
      });
      for (const li of Array.from(ul.children))
        if (!li.dataset.device && li !== vacia) li.remove();
      if (!fichas.size && !vacia) {
        vacia = document.createElement("li");
        vacia.className = "nada";
        vacia.textContent = texto("nada");
        ul.appendChild(vacia);
      } else if (fichas.size && vacia) {
        vacia.remove();
        vacia = null;
      }
      actualizaBoton();
    }

    function mira() {
      fetch("/cards.json", { cache: "no-store", credentials: "same-origin" }).then(function (r) {
        if (r.status === 403) {
          // The code changed: the list would only knock on a closed door.
          ayuda.textContent = texto("codigo");
          return null;
        }
        return r.ok ? r.json() : [];
      }).then(function (l) {
        if (l === null) return;
        pon(l);
        setTimeout(mira, MUESTRA_MS);
      }, function () { setTimeout(mira, MUESTRA_MS); });
    }
    window.qivoFichas = fichas;
    mira();
  }

  if (cuerpo.classList.contains("panel")) paginaPanel();
  else if (cuerpo.classList.contains("tablero")) paginaTablero();
  else if (cuerpo.classList.contains("inicio")) paginaInicio();
})();
