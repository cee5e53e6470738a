#!/usr/bin/env python3
"""The panels in a real browser: headless Chromium driven by Selenium opens the address the QR
code holds against qivosim with the sample map, sees the Brovanta's panel and a lamp light when
qivosim lights its output, taps IDENT on the VORDA's panel and hears qivosim take input 10; a
page without the code gets 403.

Arguments: QIVOSIM QIVOEMULATOR SAMPLE_MAP. Exit 77 (skipped) only when Chromium or its driver is
not installed; everything else missing is a failure.
With QIVO_WEB_PNG=PREFIX the canvas is saved as PREFIX-brovanta.png and PREFIX-vorda.png.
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

    tmp = tempfile.mkdtemp(prefix="qivo-web-")
    datos = os.path.join(tmp, "datos")
    os.makedirs(os.path.join(datos, "QIVO Emulator"))
    puerto = puerto_libre()
    # The settings as a user leaves them: panels on the network on, with the code the QR shows.
    with open(os.path.join(datos, "QIVO Emulator", "qivoemulator.ini"), "w", newline="") as f:
        f.write("[Web]\r\nEnabled=1\r\nPort=%d\r\nAddress=127.0.0.1\r\nCode=%s\r\n" % (puerto, CODIGO))
    env = dict(os.environ, QIVO_DATA_DIR=datos, QT_QPA_PLATFORM="offscreen", QIVO_LANG="en", LANG="C.UTF-8")

    sim = Proceso([qivosim, "--port", "0", "--map", mapa, "--no-lamp-test"], env=env, entrada=True)
    emu = None
    nav = None
    try:
        m = sim.espera(r"listening on UDP port (\d+)")
        if not m:
            falla("qivosim did not start", sim)
        emu = Proceso([emulador, "127.0.0.1", m.group(1), "/missing"], env=env)
        m = emu.espera(r"Panels on the network at (http://\S+)")
        if not m:
            falla("the emulator did not open its web server", emu)
        direccion = m.group(1)
        if CODIGO in emu.salida:
            falla("the access code reached the log", emu)
        if not emu.espera(r"VORDA 901 \(IDX 1\) linked") or not emu.espera(r"Brovanta 900 \(IDX 0\) linked"):
            falla("the cards did not link", emu, sim)

        # Without the code, or with a wrong one: 403 and nothing else.
        for url, galleta in ((direccion, None), (direccion + "card/900", None), (direccion + "?code=wrongcode1", None),
                             (direccion + "card/900", "qivo_code=wrongcode1")):
            estado, cuerpo = estado_http(url, galleta)
            if estado != 403 or cuerpo:
                falla("%s gave %d %r, not an empty 403" % (url, estado, cuerpo[:80]), emu)

        opciones = webdriver.ChromeOptions()
        opciones.binary_location = chromium
        for a in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--user-data-dir=" + os.path.join(tmp, "perfil"), "--window-size=1280,800"):
            opciones.add_argument(a)
        nav = webdriver.Chrome(service=Service(driver), options=opciones)
        nav.set_page_load_timeout(30)

        # The QR code's address: the code goes once, then the cookie keeps it.
        nav.get(direccion + "?code=" + CODIGO)
        if CODIGO in nav.current_url:
            falla("the code stayed in the address bar: " + nav.current_url)
        enlaces = {a.text: a.get_attribute("href") for a in nav.find_elements(By.CSS_SELECTOR, "ul.tarjetas a")}
        bro = next((h for t, h in enlaces.items() if t.startswith("Brovanta 900")), None)
        vorda = next((h for t, h in enlaces.items() if t.startswith("VORDA 901")), None)
        if not bro or not vorda:
            falla("the start page does not list both cards: %r" % enlaces, emu)

        nav.get(bro)
        antes = espera_js(nav, lambda: pixel_lienzo(nav, LAMPARA_AP_DISC))
        if not antes:
            falla("the Brovanta's panel never showed", emu)
        sim.escribe("out 900 21 1")
        despues = espera_js(nav, lambda: (lambda p: p if p and sum(abs(a - b) for a, b in zip(p, antes)) > 40 else None)(
            pixel_lienzo(nav, LAMPARA_AP_DISC)))
        if not despues:
            if os.environ.get("QIVO_WEB_PNG"):
                guarda_lienzo(nav, os.environ["QIVO_WEB_PNG"] + "-fallo.png")
            falla("the AP DISC lamp did not change on the canvas (still %r)" % (pixel_lienzo(nav, LAMPARA_AP_DISC),),
                  emu, sim)
        print("AP DISC lamp: %r -> %r" % (antes, despues))
        if os.environ.get("QIVO_WEB_PNG"):
            guarda_lienzo(nav, os.environ["QIVO_WEB_PNG"] + "-brovanta.png")

        nav.get(vorda)
        if not espera_js(nav, lambda: pixel_lienzo(nav, BOTON_IDENT)):
            falla("the VORDA's panel never showed", emu)
        placa, ratio = nav.execute_script("return [window.qivo.placa, 1];")
        x, y, w, h, ancho = BOTON_IDENT
        px = placa["x"] + (x + w / 2) / ancho * placa["w"]
        py = placa["y"] + (y + h / 2) / ancho * placa["w"]
        lienzo = nav.find_element(By.ID, "lienzo")
        tam = lienzo.size
        # Offsets from the element's centre (Selenium 4).
        ActionChains(nav).move_to_element_with_offset(lienzo, int(px - tam["width"] / 2), int(py - tam["height"] / 2)) \
            .click_and_hold().pause(0.2).release().perform()
        if not sim.espera(r"input 10 on\s+\[radios\.txt:32 IDENT\]", 10):
            falla("qivosim did not hear IDENT", sim, emu)
        if not sim.espera(r"input 10 off", 10):
            falla("IDENT was not let go", sim, emu)
        if os.environ.get("QIVO_WEB_PNG"):
            guarda_lienzo(nav, os.environ["QIVO_WEB_PNG"] + "-vorda.png")
        if not emu.espera(r"Browser 127\.0\.0\.1 opened the panel of VORDA 901"):
            falla("the log does not name the browser", emu)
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
