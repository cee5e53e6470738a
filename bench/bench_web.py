#!/usr/bin/env python3
"""Panels in a browser, measured (a benchmark, not a test): headless Chromium at 1280 x 800 shows
the Brovanta's panel from qivoemulator against qivosim with the sample map, on loopback.

  out -> pixels   from qivosim's "out" (written to its console) to the changed pixels on the
                  canvas, over N changes of the AP DISC lamp (median, 99th percentile)
  tap -> input    from the browser's pointer-down to qivosim's "input 10 on" line (median)
  bytes           WebSocket payload per lamp change
  ten browsers    ten windows on the same card, out -> pixels in each
  memory          the emulator's resident memory with no browser, one and ten on one card, at
                  device pixel ratio 2 (what a tablet has)
  soak            ten browsers on two cards, 20 lamp changes a second and a tap on each card
                  every second for --soak SECONDS (60 by default; 3600 for the hour): the
                  emulator's memory at the start and the end, its CPU, and every tap heard

Usage: bench_web.py BUILD_DIR [N] [--soak SECONDS]   (N changes, default 1000). Run it on a
Release build:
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


def memoria(pid):
    """Resident memory of a process, MB."""
    with open("/proc/%d/status" % pid) as f:
        return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1)) / 1024


def cpu(pid):
    """User and system CPU seconds of a process so far."""
    with open("/proc/%d/stat" % pid) as f:
        campos = f.read().rsplit(")", 1)[1].split()
    return (int(campos[11]) + int(campos[12])) / os.sysconf("SC_CLK_TCK")


def abre_ventanas(nav, direccion, rutas, dpr):
    """One window per path (the first reuses the current one), each at 1280 x 800 and dpr."""
    ventanas = []
    for k, ruta in enumerate(rutas):
        if k:
            nav.switch_to.new_window("window")
        nav.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                            {"width": 1280, "height": 800, "deviceScaleFactor": dpr, "mobile": False})
        nav.get(direccion + ruta)
        espera(lambda: nav.execute_script("return window.qivo.cuadros > 0 && window.qivo.placa;"), 30)
        nav.execute_script("window.qivo.mide = true;")
        ventanas.append((nav.current_window_handle, nav))
    return ventanas


def cierra_ventanas(nav, ventanas, queda):
    for h, _ in ventanas:
        if h != queda:
            nav.switch_to.window(h)
            nav.close()
    nav.switch_to.window(queda)


def mide_memoria(emu, nav, direccion, h0):
    """The emulator's memory with none, one and ten browsers on the Brovanta at ratio 2."""
    nav.get(direccion)
    time.sleep(3)
    nada = memoria(emu.p.pid)
    v = abre_ventanas(nav, direccion, ["card/900"], 2)
    time.sleep(3)
    uno = memoria(emu.p.pid)
    v += abre_ventanas(nav, direccion, ["card/900"] * 9, 2)[0:]
    time.sleep(3)
    diez = memoria(emu.p.pid)
    print("emulator memory at ratio 2: no browser %.1f MB, one %.1f MB, ten %.1f MB (%.1f MB per extra browser)" %
          (nada, uno, diez, (diez - uno) / 9))
    cierra_ventanas(nav, v, h0)
    nav.get(direccion)


def soak(sim, emu, nav, direccion, h0, segundos):
    """Ten browsers on two cards; lamps change 20 times a second and each card gets a tap a
    second. Every tap must be heard by qivosim."""
    v = abre_ventanas(nav, direccion, ["card/900"] * 5 + ["card/901"] * 5, 1)
    time.sleep(2)
    m0, c0, t0 = memoria(emu.p.pid), cpu(emu.p.pid), time.time()
    desde = len(sim.salida)
    fin = t0 + segundos
    valor = 0
    toques = 0
    siguiente = t0
    tap_ultimo = 0
    while time.time() < fin:
        valor = 1 - valor
        sim.escribe("out 900 21 %d" % valor)
        sim.escribe("out 901 21 %d" % valor)
        ahora = time.time()
        if ahora - tap_ultimo >= 1:
            tap_ultimo = ahora
            for h, n in (v[0], v[5]):
                n.switch_to.window(h)
                p = n.execute_script("return window.qivo.placa;")
                if not p:
                    continue
                # N1 on the Brovanta (940 units across), IDENT on the VORDA (640 across).
                x, y, a = (80, 213, 940) if h == v[0][0] else (421, 64, 640)
                for tipo in ("mousePressed", "mouseReleased"):
                    n.execute_cdp_cmd("Input.dispatchMouseEvent",
                                      {"type": tipo, "x": p["x"] + x / a * p["w"], "y": p["y"] + y / a * p["w"],
                                       "button": "left", "clickCount": 1})
                toques += 1
        siguiente += 0.05
        time.sleep(max(0, siguiente - time.time()))
    transcurrido = time.time() - t0
    time.sleep(2)
    m1, c1 = memoria(emu.p.pid), cpu(emu.p.pid)
    # N1 latches (each tap turns it on or off); IDENT is pressed and let go.
    oidos = len(re.findall(r"Brovanta 900 \(IDX 0\): input 3 o|VORDA 901 \(IDX 1\): input 10 on", sim.salida[desde:]))
    print("soak %.0f s, ten browsers on two cards, 20 changes/s: emulator memory %.1f -> %.1f MB, CPU %.0f %% of a "
          "core, taps %d sent, %d heard" % (transcurrido, m0, m1, 100 * (c1 - c0) / transcurrido, toques, oidos))
    cierra_ventanas(nav, v, h0)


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
    args = sys.argv[1:]
    segundos = 60
    if "--soak" in args:
        i = args.index("--soak")
        segundos = int(args[i + 1])
        del args[i:i + 2]
    build = args[0]
    n = int(args[1]) if len(args) > 1 else 1000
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
        cierra_ventanas(nav, ventanas, h0)
        mide_memoria(emu, nav, direccion, h0)
        soak(sim, emu, nav, direccion, h0, segundos)
    finally:
        if nav:
            nav.quit()
        for p in (emu, sim):
            if p:
                p.termina()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
