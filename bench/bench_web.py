#!/usr/bin/env python3
"""Panels in a browser, measured (a benchmark, not a test): headless Chromium at 1280 x 800 shows
the Brovanta's panel from qivoemulator against qivosim with the sample map, on loopback.

  out -> pixels   from qivosim's "out" (written to its console) to the changed pixels on the
                  canvas, over N changes of the AP DISC lamp (median, 99th percentile)
  tap -> input    from the browser's pointer-down to qivosim's "input 10 on" line (median)
  bytes           WebSocket payload per lamp change
  ten browsers    ten windows on the same card, out -> pixels in each

Usage: bench_web.py BUILD_DIR [N]   (N changes, default 1000). Run it on a Release build:
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQIVO_TESTS=OFF
  cmake --build build-bench --target qivoemulator qivosim qivo_ayuda
  /usr/bin/python3 bench/bench_web.py build-bench
Clocks: the browser's marks are wall-clock times (performance.timeOrigin + now), compared with
this script's wall clock and qivosim's millisecond time stamps; all on one machine.
"""
import datetime
import os
import re
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "emulator", "web"))
import tst_navegador as t  # noqa: E402  the same start-up as the browser test

from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402


def percentil(v, p):
    v = sorted(v)
    return v[min(len(v) - 1, int(round(p / 100 * (len(v) - 1))))]


def espera(cond, s=10):
    fin = time.time() + s
    while time.time() < fin:
        r = cond()
        if r:
            return r
        time.sleep(0.002)
    return None


def abre_navegador(chromium, driver, perfil):
    o = webdriver.ChromeOptions()
    o.binary_location = chromium
    for a in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
              "--disable-background-networking", "--disable-component-update", "--disable-sync",
              "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
              "--disable-backgrounding-occluded-windows", "--user-data-dir=" + perfil, "--window-size=1280,800"):
        o.add_argument(a)
    n = webdriver.Chrome(service=Service(driver), options=o)
    return n


def mide_cambios(sim, ventanas, n, etiqueta):
    """n lamp changes; per change the time to the canvas in each window, and the bytes."""
    lat = []
    bytes_ = []
    valor = 0
    for i in range(n):
        valor = 1 - valor
        antes = []
        for h, nav in ventanas:
            nav.switch_to.window(h)
            antes.append(nav.execute_script("return [window.qivo.marcas.length, window.qivo.bytes];"))
        t0 = time.time() * 1000
        sim.escribe("out 900 21 %d" % valor)
        for k, (h, nav) in enumerate(ventanas):
            nav.switch_to.window(h)
            r = espera(lambda: nav.execute_script(
                "const q = window.qivo; return q.marcas.length > arguments[0] ? [q.marcas[arguments[0]], q.bytes] : null;",
                antes[k][0]))
            if not r:
                print("%s: change %d never reached the canvas" % (etiqueta, i))
                continue
            lat.append(r[0] - t0)
            bytes_.append(r[1] - antes[k][1])
    return lat, bytes_


def main():
    build = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    qivosim = os.path.join(build, "bin", "qivosim")
    emulador = os.path.join(build, "bin", "qivoemulator")
    mapa = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "sim", "sample.map")
    chromium = t.busca_chromium()
    driver = shutil.which("chromedriver") or "/usr/bin/chromedriver"
    tmp = tempfile.mkdtemp(prefix="qivo-bench-web-")
    datos = os.path.join(tmp, "datos")
    os.makedirs(os.path.join(datos, "QIVO Emulator"))
    puerto = t.puerto_libre()
    with open(os.path.join(datos, "QIVO Emulator", "qivoemulator.ini"), "w", newline="") as f:
        f.write("[Web]\r\nEnabled=1\r\nPort=%d\r\nAddress=127.0.0.1\r\nCode=%s\r\n" % (puerto, t.CODIGO))
    env = dict(os.environ, QIVO_DATA_DIR=datos, QT_QPA_PLATFORM="offscreen", QIVO_LANG="en", LANG="C.UTF-8")
    sim = t.Proceso([qivosim, "--port", "0", "--map", mapa, "--no-lamp-test", "--no-loopback"], env=env, entrada=True)
    emu = None
    nav = None
    try:
        m = sim.espera(r"listening on UDP port (\d+)")
        emu = t.Proceso([emulador, "127.0.0.1", m.group(1), "/missing"], env=env)
        direccion = emu.espera(r"Panels on the network at (http://\S+)").group(1)
        emu.espera(r"VORDA 901 \(IDX 1\) linked")
        emu.espera(r"Brovanta 900 \(IDX 0\) linked")
        nav = abre_navegador(chromium, driver, os.path.join(tmp, "perfil"))
        nav.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                            {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False})
        nav.get(direccion + "?code=" + t.CODIGO)
        nav.get(direccion + "card/900")
        espera(lambda: nav.execute_script("return window.qivo.cuadros > 0 && window.qivo.placa;"), 20)
        tam = nav.execute_script("const c = document.getElementById('lienzo'); return [c.width, c.height];")
        primero = nav.execute_script("return window.qivo.bytes;")
        nav.execute_script("window.qivo.mide = true;")
        h0 = nav.current_window_handle

        lat, by = mide_cambios(sim, [(h0, nav)], n, "one browser")
        print("canvas %dx%d, first picture %d bytes" % (tam[0], tam[1], primero))
        print("out -> pixels, one browser, %d changes: median %.1f ms, p99 %.1f ms, max %.1f ms" %
              (len(lat), statistics.median(lat), percentil(lat, 99), max(lat)))
        print("bytes per lamp change: median %d, max %d" % (statistics.median(by), max(by)))

        # Taps on IDENT of the VORDA's panel: pointer-down in the page -> qivosim's line.
        nav.get(direccion + "card/901")
        espera(lambda: nav.execute_script("return window.qivo.cuadros > 0 && window.qivo.placa;"), 20)
        nav.execute_script("window.qivo.mide = true;")
        placa = nav.execute_script("return window.qivo.placa;")
        x = placa["x"] + 421 / 640 * placa["w"]
        y = placa["y"] + 64 / 640 * placa["w"]
        toques = []
        hoy = datetime.date.today()
        for i in range(min(n, 200)):
            largo = len(sim.salida)
            for tipo in ("mousePressed", "mouseReleased"):
                nav.execute_cdp_cmd("Input.dispatchMouseEvent",
                                    {"type": tipo, "x": x, "y": y, "button": "left", "clickCount": 1})
            m = espera(lambda: re.search(r"(\d\d):(\d\d):(\d\d)\.(\d\d\d)  VORDA 901 \(IDX 1\): input 10 on",
                                         sim.salida[largo:]))
            if not m:
                print("tap %d never reached qivosim" % i)
                continue
            hh, mm, ss, ms = (int(g) for g in m.groups())
            t_sim = datetime.datetime(hoy.year, hoy.month, hoy.day, hh, mm, ss, ms * 1000).timestamp() * 1000
            t_toque = nav.execute_script("return window.qivo.toques[window.qivo.toques.length - 1];")
            toques.append(t_sim - t_toque)
            espera(lambda: "input 10 off" in sim.salida[largo:])
        print("tap -> input at qivosim, %d taps: median %.1f ms, p99 %.1f ms (qivosim stamps whole ms)" %
              (len(toques), statistics.median(toques), percentil(toques, 99)))

        # Ten browsers on the Brovanta at once.
        ventanas = []
        for k in range(10):
            if k:
                nav.switch_to.new_window("window")
            nav.get(direccion + "card/900")
            espera(lambda: nav.execute_script("return window.qivo.cuadros > 0 && window.qivo.placa;"), 20)
            nav.execute_script("window.qivo.mide = true;")
            ventanas.append((nav.current_window_handle, nav))
        m10 = max(50, n // 10)
        lat10, _ = mide_cambios(sim, ventanas, m10, "ten browsers")
        print("out -> pixels, ten browsers, %d changes x 10: median %.1f ms, p99 %.1f ms" %
              (m10, statistics.median(lat10), percentil(lat10, 99)))
        print("the emulator: %s" % emu.salida.count("opened the panel"), "panel openings logged")
    finally:
        if nav:
            nav.quit()
        for p in (emu, sim):
            if p:
                p.termina()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
