#!/usr/bin/env python3
"""The panels in a real browser: headless Chromium driven by Selenium opens the address the QR
code holds against qivosim with the sample map, sees the Brovanta's panel and a lamp light when
qivosim lights its output, taps IDENT on the VORDA's panel and hears qivosim take input 10; a
page without the code gets 403. Then what a tablet on the wall lives through: the start page's
thumbnails, the manifest and icons, a board of both cards (a tap on each reaches qivosim), a
card unlinked and linked again, QIVO gone and back, a browser without createImageBitmap, the
emulator restarted with --web (the open page comes back by itself) and a changed code (the page
says so and stops; the new QR code opens the panel at once).

Arguments: QIVOSIM QIVOEMULATOR SAMPLE_MAP. Exit 77 (skipped) only when Chromium or its driver is
not installed; everything else missing is a failure.
With QIVO_WEB_PNG=PREFIX the canvas is saved as PREFIX-brovanta.png and PREFIX-vorda.png, and
the board as PREFIX-board-tablet.png (1280 x 800) and PREFIX-board-phone.png (412 x 915).
"""
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

SALTA = 77
CODIGO = "k7qxm2pa9r"
# The parts the test touches, in panel units (resources/QIVO_Panels).
# (x, y, w, h, panel width): the mean colour of that box on the canvas is what is compared.
LAMPARA_AP_DISC = (816, 140, 90, 26, 940)   # autopilot.panel: text lamp "AP DISC" on output 21
BOTON_IDENT = (390, 44, 62, 40, 640)        # transponder_adf.panel: IDENT on input 10
BOTON_N1 = (40, 196, 80, 34, 940)           # autopilot.panel: N1 on input 3
PLACA_BROVANTA = (300, 12, 200, 8, 940)     # autopilot.panel: a bare stretch of the plate


def busca_chromium():
    for n in ("chromium", "chromium-browser", "google-chrome"):
        p = shutil.which(n)
        if p:
            return p
    return None


def puerto_libre():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    p = s.getsockname()[1]
    s.close()
    return p


class Proceso:
    """A program whose output is read on a thread and kept, to wait for lines in it."""

    def __init__(self, args, env=None, entrada=False):
        self.p = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  stdin=subprocess.PIPE if entrada else subprocess.DEVNULL, env=env)
        self.salida = ""
        self.cerrojo = threading.Lock()
        threading.Thread(target=self._lee, daemon=True).start()

    def _lee(self):
        for linea in iter(self.p.stdout.readline, b""):
            with self.cerrojo:
                self.salida += linea.decode("utf-8", "replace")

    def espera(self, patron, segundos=20):
        fin = time.time() + segundos
        while time.time() < fin:
            with self.cerrojo:
                m = re.search(patron, self.salida)
            if m:
                return m
            if self.p.poll() is not None:
                time.sleep(0.2)
                with self.cerrojo:
                    m = re.search(patron, self.salida)
                return m
            time.sleep(0.05)
        return None

    def escribe(self, texto):
        self.p.stdin.write(texto.encode() + b"\n")
        self.p.stdin.flush()

    def termina(self):
        if self.p.poll() is None:
            self.p.terminate()
            try:
                self.p.wait(10)
            except subprocess.TimeoutExpired:
                self.p.kill()


def estado_http(url, galleta=None):
    pet = urllib.request.Request(url)
    if galleta:
        pet.add_header("Cookie", galleta)
    # No redirects followed: the answer itself is checked.
    class SinRedirigir(urllib.request.HTTPRedirectHandler):
        def redirect_request(self, *a, **k):
            return None
    try:
        r = urllib.request.build_opener(SinRedirigir).open(pet, timeout=10)
        return r.status, r.read()
    except urllib.error.HTTPError as e:
        return e.code, e.read()


def falla(texto, *procesos):
    print("FAIL:", texto)
    for p in procesos:
        print("---- output of", p.p.args[0])
        print(p.salida[-4000:])
    sys.exit(1)


def pixel_lienzo(nav, caja):
    """The mean colour of the canvas over a box of the panel (panel units), as [r, g, b]."""
    return nav.execute_script("""
        const q = window.qivo, p = q.placa;
        if (!p || !q.cuadros) return null;
        const c = document.getElementById('lienzo');
        const r = c.width / window.innerWidth, e = p.w / arguments[4];
        const x = Math.round((p.x + arguments[0] * e) * r), y = Math.round((p.y + arguments[1] * e) * r);
        const w = Math.max(1, Math.round(arguments[2] * e * r)), h = Math.max(1, Math.round(arguments[3] * e * r));
        const d = c.getContext('2d').getImageData(x, y, w, h).data;
        const s = [0, 0, 0];
        for (let i = 0; i < d.length; i += 4) { s[0] += d[i]; s[1] += d[i + 1]; s[2] += d[i + 2]; }
        const n = d.length / 4;
        return [Math.round(s[0] / n), Math.round(s[1] / n), Math.round(s[2] / n)];
    """, *caja)


def espera_js(nav, condicion, segundos=15):
    fin = time.time() + segundos
    while time.time() < fin:
        v = condicion()
        if v:
            return v
        time.sleep(0.05)
    return None


def guarda_lienzo(nav, fichero):
    import base64
    datos = nav.execute_script("return document.getElementById('lienzo').toDataURL('image/png');")
    with open(fichero, "wb") as f:
        f.write(base64.b64decode(datos.split(",", 1)[1]))


def estado(nav, i=0):
    """The state a panel of the page shows ("vivo" when live), or None before the page is up."""
    return nav.execute_script("const p = window.qivoPaneles; return p && p[arguments[0]] ? p[arguments[0]].q.estado : null;", i)


def espera_estado(nav, quiere, segundos, i=0):
    fin = time.time() + segundos
    while time.time() < fin:
        if estado(nav, i) == quiere:
            return time.time()
        time.sleep(0.05)
    return None


def toca(nav, caja, i=0):
    """A tap (press, 0.2 s, release) on a box of the panel (panel units) of the page's panel i."""
    x, y, w, h, ancho = caja
    r = nav.execute_script("""
        const p = window.qivoPaneles[arguments[0]], a = p.placa, b = p.lienzo.getBoundingClientRect();
        return a ? [b.left + a.x, b.top + a.y, a.w] : null;""", i)
    if not r:
        return False
    px = r[0] + (x + w / 2) / ancho * r[2]
    py = r[1] + (y + h / 2) / ancho * r[2]
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    acc = ActionBuilder(nav)
    acc.pointer_action.move_to_location(int(px), int(py)).pointer_down().pause(0.2).pointer_up()
    acc.perform()
    return True


def lee_ini(fichero):
    with open(fichero, encoding="latin-1") as f:
        return dict(re.findall(r"^(\w+)=(.*?)\r?$", f.read(), re.M))


def main():
    if len(sys.argv) != 4:
        print("usage: tst_navegador.py QIVOSIM QIVOEMULATOR SAMPLE_MAP")
        return 2
    qivosim, emulador, mapa = sys.argv[1:4]
    chromium = busca_chromium()
    driver = shutil.which("chromedriver") or ("/usr/bin/chromedriver" if os.path.exists("/usr/bin/chromedriver") else None)
    if not chromium or not driver:
        print("SKIP: Chromium or chromedriver is not installed")
        return SALTA
    try:
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.by import By
    except ImportError as e:
        print("FAIL: Chromium is here but Selenium is not (python3-selenium):", e)
        return 1

    png = os.environ.get("QIVO_WEB_PNG")
    tmp = tempfile.mkdtemp(prefix="qivo-web-")
    datos = os.path.join(tmp, "datos")
    os.makedirs(os.path.join(datos, "QIVO Emulator"))
    ini = os.path.join(datos, "QIVO Emulator", "qivoemulator.ini")
    puerto = puerto_libre()
    # Panels on the network by --web alone, on loopback only, with no code yet: the first start
    # makes one and keeps it.
    with open(ini, "w", newline="") as f:
        f.write("[Web]\r\nEnabled=0\r\nPort=8093\r\nAddress=127.0.0.1\r\n")
    env = dict(os.environ, QIVO_DATA_DIR=datos, QT_QPA_PLATFORM="offscreen", QIVO_LANG="en", LANG="C.UTF-8")

    sim = Proceso([qivosim, "--port", "0", "--map", mapa, "--no-lamp-test"], env=env, entrada=True)
    emu = None
    nav = None
    try:
        m = sim.espera(r"listening on UDP port (\d+)")
        if not m:
            falla("qivosim did not start", sim)
        puerto_sim = m.group(1)
        args_emu = [emulador, "--web", str(puerto), "127.0.0.1", puerto_sim]
        emu = Proceso(args_emu + ["/missing"], env=env)
        m = emu.espera(r"Panels on the network at (http://\S+)")
        if not m:
            falla("the emulator did not open its web server", emu)
        direccion = m.group(1)
        if not emu.espera(r"VORDA 901 \(IDX 1\) linked") or not emu.espera(r"Brovanta 900 \(IDX 0\) linked"):
            falla("the cards did not link", emu, sim)
        ajustes = lee_ini(ini)
        CODIGO = ajustes.get("Code", "")
        if not re.fullmatch(r"[a-z0-9]{8,}", CODIGO) or ajustes.get("Enabled") != "0":
            falla("--web did not keep its code, or ticked the box for later runs: %r" % ajustes, emu)
        if CODIGO in emu.salida:
            falla("the access code reached the log", emu)

        # Without the code, or with a wrong one: 403 and nothing of the panels.
        for url, galleta in ((direccion, None), (direccion + "card/900", None), (direccion + "?code=wrongcode1", None),
                             (direccion + "manifest.json", None), (direccion + "board/900,901", None)):
            estado_h, cuerpo = estado_http(url, galleta)
            # At most our small page saying to scan the code: nothing of the server behind it.
            if estado_h != 403 or b"qivo.js" in cuerpo or b"card/" in cuerpo:
                falla("%s gave %d %r, not a refusal" % (url, estado_h, cuerpo[:80]), emu)

        opciones = webdriver.ChromeOptions()
        opciones.binary_location = chromium
        for a in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--user-data-dir=" + os.path.join(tmp, "perfil"), "--window-size=1280,800"):
            opciones.add_argument(a)
        nav = webdriver.Chrome(service=Service(driver), options=opciones)
        nav.set_page_load_timeout(30)

        # ---- The QR code's address: the code goes once, then the cookie keeps it. The start page
        # shows a live thumbnail of each card.
        nav.get(direccion + "?code=" + CODIGO)
        if CODIGO in nav.current_url:
            falla("the code stayed in the address bar: " + nav.current_url)
        if not espera_js(nav, lambda: nav.execute_script(
                "const f = window.qivoFichas; if (!f || f.size < 2) return false;"
                "for (const x of f.values()) if (!x.panel.q.cuadros) return false; return true;")):
            falla("the start page has no live thumbnail of both cards", emu)
        enlaces = {a.text: a.get_attribute("href") for a in nav.find_elements(By.CSS_SELECTOR, "ul.tarjetas a")}
        bro = next((h for t, h in enlaces.items() if t.startswith("Brovanta 900")), None)
        vorda = next((h for t, h in enlaces.items() if t.startswith("VORDA 901")), None)
        if not bro or not vorda:
            falla("the start page does not list both cards: %r" % enlaces, emu)
        galleta = "; ".join("%s=%s" % (c["name"], c["value"]) for c in nav.get_cookies())
        # The list follows the cards as they link and go.
        fichas = lambda: nav.execute_script("return Array.from(window.qivoFichas.keys()).sort().join(',');")
        sim.escribe("unlink 901")
        if not espera_js(nav, lambda: fichas() == "900", 8):
            falla("the start page still shows an unlinked card (%r)" % fichas())
        sim.escribe("link 901")
        if not espera_js(nav, lambda: fichas() == "900,901", 8):
            falla("the start page did not show the card linked again (%r)" % fichas())

        # ---- The manifest starts at the page that was added; its icons are there.
        estado_h, cuerpo = estado_http(direccion + "manifest.json?start=/board/900,901", galleta)
        import json
        man = json.loads(cuerpo) if estado_h == 200 else {}
        if man.get("start_url") != "/board/900,901" or man.get("display") not in ("fullscreen", "standalone"):
            falla("manifest: %d %r" % (estado_h, cuerpo[:300]), emu)
        if json.loads(estado_http(direccion + "manifest.json?start=//evil.example/", galleta)[1])["start_url"] != "/":
            falla("the manifest starts at a foreign address")
        for icono in man.get("icons", []) + [{"src": "/favicon.ico"}]:
            e, c = estado_http(direccion + icono["src"].lstrip("/"), galleta)
            if e != 200 or not c.startswith(b"\x89PNG"):
                falla("icon %s: %d" % (icono["src"], e), emu)

        # ---- One card's panel: a lamp lit by qivosim shows.
        nav.get(bro)
        antes = espera_js(nav, lambda: pixel_lienzo(nav, LAMPARA_AP_DISC))
        if not antes:
            falla("the Brovanta's panel never showed", emu)
        sim.escribe("out 900 21 1")
        despues = espera_js(nav, lambda: (lambda p: p if p and sum(abs(a - b) for a, b in zip(p, antes)) > 40 else None)(
            pixel_lienzo(nav, LAMPARA_AP_DISC)))
        if not despues:
            if png:
                guarda_lienzo(nav, png + "-fallo.png")
            falla("the AP DISC lamp did not change on the canvas (still %r)" % (pixel_lienzo(nav, LAMPARA_AP_DISC),),
                  emu, sim)
        print("AP DISC lamp: %r -> %r" % (antes, despues))
        if png:
            guarda_lienzo(nav, png + "-brovanta.png")
        # Fitted both ways and centred.
        placa, W, H = nav.execute_script("return [window.qivo.placa, innerWidth, innerHeight];")
        if abs(placa["x"] * 2 + placa["w"] - W) > 2 or abs(placa["y"] * 2 + placa["h"] - H) > 2 or \
                min(W - placa["w"], H - placa["h"]) > 20:
            falla("the plate is not fitted and centred: %r" % placa)

        # ---- A tap reaches qivosim.
        nav.get(vorda)
        if not espera_js(nav, lambda: pixel_lienzo(nav, BOTON_IDENT)) or not espera_estado(nav, "vivo", 5):
            falla("the VORDA's panel never showed", emu)
        toca(nav, BOTON_IDENT)
        if not sim.espera(r"input 10 on\s+\[radios\.txt:32 IDENT\]", 10):
            falla("qivosim did not hear IDENT", sim, emu)
        if not sim.espera(r"input 10 off", 10):
            falla("IDENT was not let go", sim, emu)
        if png:
            guarda_lienzo(nav, png + "-vorda.png")
        if not emu.espera(r"Browser 127\.0\.0\.1 opened the panel of VORDA 901"):
            falla("the log does not name the browser", emu)

        # ---- Unlinked: dimmed with a notice, a tap does nothing; linked again: the notice goes.
        sim.escribe("unlink 901")
        if not espera_estado(nav, "tarjeta", 5):
            falla("no notice for the unlinked card (%r)" % estado(nav), emu, sim)
        aviso = nav.execute_script("return window.qivoPaneles[0].aviso.textContent;")
        if "not linked" not in aviso or "nothing" not in aviso:
            falla("the notice does not say why: %r" % aviso)
        oidas = sim.salida.count("input 10 on")
        toca(nav, BOTON_IDENT)
        time.sleep(0.5)
        if sim.salida.count("input 10 on") != oidas:
            falla("a tap on the unlinked panel acted", sim)
        sim.escribe("link 901")
        m = emu.espera(r"VORDA 901 \(IDX 1\) linked[\s\S]*VORDA 901 \(IDX 1\) linked", 10)
        hecho = espera_estado(nav, "vivo", 10)
        if not m or not hecho:
            falla("the card did not come back live (%r)" % estado(nav), emu, sim)

        # ---- QIVO gone: the emulator's own silence rule, then the notice; back: it goes.
        sim.termina()
        if not emu.espera(r"QIVO does not answer", 25):
            falla("the emulator did not miss QIVO", emu)
        visto = time.time()
        if not espera_estado(nav, "qivo", 2):
            falla("no notice for the lost QIVO (%r)" % estado(nav), emu)
        print("QIVO lost: notice %.2f s after the emulator's line" % (time.time() - visto))
        sim = Proceso([qivosim, "--port", puerto_sim, "--map", mapa, "--no-lamp-test"], env=env, entrada=True)
        if not sim.espera(r"listening on UDP port"):
            falla("qivosim did not start again", sim)
        if not espera_estado(nav, "vivo", 30):
            falla("the panel did not come back with QIVO (%r)" % estado(nav), emu, sim)

        # ---- A board of both cards: both drawn, a tap on each reaches qivosim.
        nav.get(direccion + "board/900,901")
        if not espera_estado(nav, "vivo", 10, 0) or not espera_estado(nav, "vivo", 10, 1) or not espera_js(
                nav, lambda: nav.execute_script("return window.qivoPaneles.every(p => p.q.cuadros > 0 && p.placa);")):
            falla("the board did not show both panels", emu)
        time.sleep(0.3)
        toca(nav, BOTON_N1, 0)
        toca(nav, BOTON_IDENT, 1)
        if not sim.espera(r"Brovanta 900 \(IDX 0\): input 3 on", 10) or not sim.espera(r"VORDA 901 \(IDX 1\): input 10 on", 10):
            falla("a tap on the board did not reach qivosim", sim, emu)
        for nombre, w, h, r in (("tablet", 1280, 800, 1), ("phone", 412, 915, 2.625)):
            nav.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                {"width": w, "height": h, "deviceScaleFactor": r, "mobile": r > 1})
            time.sleep(1.5)
            if not espera_js(nav, lambda: nav.execute_script(
                    "return window.qivoPaneles.every(p => p.placa && p.tamEnviado.startsWith(p.sitio.clientWidth + 'x'));")):
                falla("the board did not follow the %s's size" % nombre)
            time.sleep(0.5)
            cubre = nav.execute_script("""
                const b = window.qivoBoton, m = document.getElementById('boton-menu');
                if (m.classList.contains('escondido')) return null;
                for (const p of window.qivoPaneles) {
                  const r = p.lienzo.getBoundingClientRect(), a = p.placa;
                  if (b.x < r.left + a.x + a.w && r.left + a.x < b.x + b.w && b.y < r.top + a.y + a.h && r.top + a.y < b.y + b.h)
                    return [b, a];
                }
                return null;""")
            if cubre:
                falla("on the %s the menu button covers a plate: %r" % (nombre, cubre))
            if png:
                nav.save_screenshot(png + "-board-" + nombre + ".png")
        nav.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

        # ---- A browser without createImageBitmap still draws (through an image element).
        nav.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": "delete window.createImageBitmap;"})
        nav.get(bro)
        if not espera_js(nav, lambda: nav.execute_script("return typeof createImageBitmap;") == "undefined"
                         and (lambda p: p and sum(p) > 100)(pixel_lienzo(nav, PLACA_BROVANTA))):
            falla("without createImageBitmap the panel is not drawn", emu)

        # ---- The emulator restarts with --web: the page says it is away, then comes back alone.
        emu.termina()
        if not espera_estado(nav, "lejos", 5):
            falla("no notice while the emulator is away (%r)" % estado(nav))
        time.sleep(2)
        aviso = nav.execute_script("return window.qivoPaneles[0].aviso.textContent;")
        if not re.search(r"cannot be reached \(for [1-9]\d* s\)", aviso):
            falla("the notice does not count the time: %r" % aviso)
        emu = Proceso(args_emu, env=env)
        if not emu.espera(r"Panels on the network at", 20) or not emu.espera(r"Brovanta 900 \(IDX 0\) linked", 30):
            falla("the emulator did not come back", emu)
        enlazado = time.time()
        if not espera_estado(nav, "vivo", 3):
            falla("the page did not come back within 3 s (%r)" % estado(nav), emu)
        print("after the restart the page was live %.2f s after the card linked" % (time.time() - enlazado))
        if lee_ini(ini).get("Code") != CODIGO:
            falla("the restart changed the code")

        # ---- A new code (and every session forgotten, as "New code" does): the page says so and
        # stops knocking. A stale pass knocking for 80 s is no guess: the new QR code then opens
        # the panel at once.
        emu.termina()
        with open(ini, encoding="latin-1") as f:
            texto_ini = f.read()
        nuevo = "z9" + CODIGO[2:]
        texto_ini = re.sub(r"(?m)^Sessions=.*\r?\n", "", texto_ini.replace("Code=" + CODIGO, "Code=" + nuevo))
        with open(ini, "w", encoding="latin-1", newline="") as f:
            f.write(texto_ini)
        emu = Proceso(args_emu, env=env)
        if not emu.espera(r"Brovanta 900 \(IDX 0\) linked", 30):
            falla("the emulator did not come back", emu)
        if not espera_estado(nav, "codigo", 10):
            falla("no notice for the changed code (%r)" % estado(nav), emu)
        aviso = nav.execute_script("return window.qivoPaneles[0].aviso.textContent;")
        if "scan the QR code" not in aviso:
            falla("the notice does not say to scan again: %r" % aviso)
        abiertos = emu.salida.count("opened the panel")
        vieja = "; ".join("%s=%s" % (c["name"], c["value"]) for c in nav.get_cookies())
        fin = time.time() + float(os.environ.get("QIVO_WEB_VIEJA", "80"))
        while time.time() < fin:
            if estado_http(direccion + "card/900", vieja)[0] != 403:
                falla("a stale pass was let in")
            time.sleep(1)
        if emu.salida.count("opened the panel") != abiertos or estado(nav) != "codigo":
            falla("the page kept knocking after the code changed", emu)
        nav.get(bro + "?code=" + nuevo)
        if not espera_estado(nav, "vivo", 3):
            falla("the new code did not open the panel at once (%r)" % estado(nav), emu)

        # ---- A browser without WebSocket says so plainly.
        nav.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": "delete window.WebSocket;"})
        nav.get(bro)
        if not espera_estado(nav, "sinWs", 5) or "WebSocket" not in nav.execute_script(
                "return window.qivoPaneles[0].aviso.textContent;"):
            falla("no plain message without WebSocket (%r)" % estado(nav))
        print("PASS")
        return 0
    finally:
        if nav:
            nav.quit()
        for p in (emu, sim):
            if p:
                p.termina()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
