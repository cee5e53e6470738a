#!/usr/bin/env python3
"""The panels' web server under attack, measured (a benchmark, not a test), on loopback only:
qivoemulator against qivosim with the sample map, panels on the network at 127.0.0.1.

  page under 200   one other host (127.0.0.2) keeps 200 connections open, silent or dripping a
                   head, reopening every one the server drops; meanwhile the owner's browser
                   (a session token in its cookie) loads the start page N times: each load's time
                   from connect to the last byte, and how many come within 1 s
  peak memory      (and the owner's page load meanwhile) five browsers ask for the largest canvas (4096 x 4096 CSS pixels, ratio 1)
                   and resize ten times each, while a sixth floods pings and never reads a pong;
                   the emulator's peak resident memory (VmHWM) before and after, and the close
                   codes the browsers got

Usage: bench_web_ataque.py BUILD_DIR [N]   (N loads, default 20). Run it on a Release build:
  cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQIVO_TESTS=OFF
  cmake --build build-bench --target qivoemulator qivosim
  /usr/bin/python3 bench/bench_web_ataque.py build-bench
"""
import base64
import json
import os
import re
import selectors
import socket
import struct
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "emulator", "web"))
import tst_navegador as t  # noqa: E402  the same start-up as the browser test

CODIGO = "k7qxm2pa9r"
ATACANTE = "127.0.0.2"


def pide(puerto, peticion, tiempo=10):
    s = socket.create_connection(("127.0.0.1", puerto), timeout=tiempo)
    s.sendall(peticion)
    r = b""
    while True:
        d = s.recv(65536)
        if not d:
            break
        r += d
    s.close()
    return r


def sesion(puerto):
    r = pide(puerto, b"GET /?code=" + CODIGO.encode() + b" HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
    m = re.search(rb"Set-Cookie: (qivo_session=[A-Za-z0-9_-]+)", r)
    if not m:
        sys.exit("no session token: " + r[:200].decode("latin-1"))
    return m.group(1)


class Atacante:
    """Holds N connections from another loopback address: half silent, half dripping a head a
    byte a second; every one the server drops is opened again at once."""

    def __init__(self, puerto, n):
        self.puerto, self.n, self.fin = puerto, n, False
        self.abiertas = 0
        self.hilo = threading.Thread(target=self._corre, daemon=True)
        self.hilo.start()

    def _abre(self, sel, i):
        s = socket.socket()
        s.setblocking(False)
        s.bind((ATACANTE, 0))
        try:
            s.connect(("127.0.0.1", self.puerto))
        except BlockingIOError:
            pass
        sel.register(s, selectors.EVENT_READ, (i, 0))

    def _corre(self):
        sel = selectors.DefaultSelector()
        for i in range(self.n):
            self._abre(sel, i)
        goteo = b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        ultimo = time.time()
        while not self.fin:
            for clave, _ in sel.select(0.05):
                s = clave.fileobj
                try:
                    if s.recv(4096):
                        continue
                except (BlockingIOError, InterruptedError):
                    continue
                except OSError:
                    pass
                i = clave.data[0]
                sel.unregister(s)
                s.close()
                self._abre(sel, i)
            if time.time() - ultimo >= 1:
                ultimo = time.time()
                for clave in list(sel.get_map().values()):
                    i, k = clave.data
                    if i % 2 and k < len(goteo):
                        try:
                            clave.fileobj.send(goteo[k:k + 1])
                            sel.modify(clave.fileobj, selectors.EVENT_READ, (i, k + 1))
                        except OSError:
                            pass
            self.abiertas = len(sel.get_map())
        for clave in list(sel.get_map().values()):
            clave.fileobj.close()


def ws_abre(puerto, galleta, device):
    s = socket.create_connection(("127.0.0.1", puerto), timeout=10)
    clave = base64.b64encode(os.urandom(16))
    s.sendall(b"GET /ws/%d HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              b"Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: %s\r\nOrigin: http://127.0.0.1:%d\r\n"
              b"Cookie: %s\r\n\r\n" % (device, puerto, clave, puerto, galleta))
    r = b""
    while b"\r\n\r\n" not in r:
        d = s.recv(4096)
        if not d:
            break
        r += d
    if not r.startswith(b"HTTP/1.1 101"):
        sys.exit("no WebSocket: " + r[:200].decode("latin-1"))
    return s, r[r.index(b"\r\n\r\n") + 4:]


def trama(op, datos):
    m = os.urandom(4)
    n = len(datos)
    cab = bytes([0x80 | op]) + (bytes([0x80 | n]) if n < 126 else bytes([0x80 | 126]) + struct.pack(">H", n))
    return cab + m + bytes(b ^ m[i % 4] for i, b in enumerate(datos))


def cierre_de(s, resto, segundos=30):
    """Reads frames until a close one; its code and reason (None when the socket just ended)."""
    s.settimeout(segundos)
    b = resto
    fin = time.time() + segundos
    while time.time() < fin:
        while len(b) >= 2:
            n, cab = b[1] & 0x7F, 2
            if n == 126:
                if len(b) < 4:
                    break
                n, cab = struct.unpack(">H", b[2:4])[0], 4
            elif n == 127:
                if len(b) < 10:
                    break
                n, cab = struct.unpack(">Q", b[2:10])[0], 10
            if len(b) < cab + n:
                break
            if b[0] & 0x0F == 8:
                d = b[cab:cab + n]
                return (struct.unpack(">H", d[:2])[0] if len(d) >= 2 else 1005), d[2:].decode("utf-8", "replace")
            b = b[cab + n:]
        try:
            d = s.recv(1 << 20)
        except (socket.timeout, OSError):
            return None
        if not d:
            return None
        b += d
    return None


def memoria(pid, campo):
    with open("/proc/%d/status" % pid) as f:
        for linea in f:
            if linea.startswith(campo + ":"):
                return int(linea.split()[1]) // 1024
    return 0


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    raiz = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    qivosim = os.path.join(build, "bin", "qivosim")
    emulador = os.path.join(build, "bin", "qivoemulator")
    mapa = os.path.join(raiz, "resources", "sim", "sample.map")
    tmp = tempfile.mkdtemp(prefix="qivo-ataque-")
    datos = os.path.join(tmp, "datos")
    os.makedirs(os.path.join(datos, "QIVO Emulator"))
    puerto = t.puerto_libre()
    with open(os.path.join(datos, "QIVO Emulator", "qivoemulator.ini"), "w", newline="") as f:
        f.write("[Web]\r\nEnabled=1\r\nPort=%d\r\nAddress=127.0.0.1\r\nCode=%s\r\n" % (puerto, CODIGO))
    env = dict(os.environ, QIVO_DATA_DIR=datos, QT_QPA_PLATFORM="offscreen", QIVO_LANG="en", LANG="C.UTF-8")
    sim = t.Proceso([qivosim, "--port", "0", "--map", mapa, "--no-lamp-test"], env=env, entrada=True)
    emu = None
    try:
        m = sim.espera(r"listening on UDP port (\d+)")
        if not m:
            t.falla("qivosim did not start", sim)
        emu = t.Proceso([emulador, "127.0.0.1", m.group(1), "/missing"], env=env)
        if not emu.espera(r"Panels on the network at (http://\S+)"):
            t.falla("the emulator did not open its web server", emu)
        if not emu.espera(r"VORDA 901 \(IDX 1\) linked"):
            t.falla("the cards did not link", emu, sim)
        galleta = sesion(puerto)
        pid = emu.p.pid

        # ---- The owner's page while another host holds 200 connections.
        ataque = Atacante(puerto, 200)
        time.sleep(3)
        tiempos = []
        for _ in range(n):
            t0 = time.perf_counter()
            try:
                r = pide(puerto, b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + galleta + b"\r\n\r\n", 30)
                ok = r.startswith(b"HTTP/1.1 200")
            except OSError:
                ok = False
            tiempos.append((time.perf_counter() - t0) if ok else float("inf"))
            time.sleep(0.5)
        ataque.fin = True
        ataque.hilo.join(5)
        bien = sum(1 for x in tiempos if x < 1.0)
        finitos = sorted(x for x in tiempos if x != float("inf"))
        print("page under 200 connections from %s: %d of %d loads under 1 s; median %.1f ms, worst %s"
              % (ATACANTE, bien, n, 1000 * finitos[len(finitos) // 2] if finitos else float("nan"),
                 "%.1f ms" % (1000 * max(tiempos)) if max(tiempos) != float("inf") else "failed"))

        # ---- Peak memory under five largest canvases and a ping flood.
        antes = memoria(pid, "VmRSS")
        navegadores = []
        for i in range(5):
            s, resto = ws_abre(puerto, galleta, 901 if i % 2 else 900)
            navegadores.append([s, resto])
        flood, _ = ws_abre(puerto, galleta, 901)
        flood.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        parar = False

        def inunda():
            ping = trama(0x9, b"p" * 125) * 1000
            flood.settimeout(1)
            enviado = 0
            while not parar:
                try:
                    flood.sendall(ping)
                    enviado += len(ping)
                except OSError:
                    break
            inunda.enviado = enviado
        inunda.enviado = 0
        hilo = threading.Thread(target=inunda, daemon=True)
        hilo.start()
        cargas = []
        for vuelta in range(11):
            for nav in navegadores:
                try:
                    nav[0].sendall(trama(0x1, json.dumps({"t": "tam", "w": 4096 - vuelta, "h": 4096 - vuelta,
                                                          "r": 1}).encode()))
                except OSError:
                    pass
            # The owner's page meanwhile: how long the program's thread is held up.
            t0 = time.perf_counter()
            try:
                pide(puerto, b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nCookie: " + galleta + b"\r\n\r\n", 30)
                cargas.append(time.perf_counter() - t0)
            except OSError:
                cargas.append(float("inf"))
            time.sleep(0.3)
        time.sleep(3)
        parar = True
        hilo.join(5)
        codigos = []
        for nav in navegadores:
            nav[0].setblocking(True)
            nav[0].settimeout(2)
            try:
                nav[0].sendall(trama(0x8, b"\x03\xe8"))
            except OSError:
                pass
            c = cierre_de(nav[0], nav[1], 10)
            codigos.append(c)
        pico = memoria(pid, "VmHWM")
        print("memory: %d MB before; peak %d MB under five 4096 x 4096 canvases (11 sizes each) and %.1f MB of "
              "pings never read" % (antes, pico, inunda.enviado / 1e6))
        print("closes the browsers got:", codigos)
        print("owner's page during the resizes: median %.1f ms, worst %.1f ms"
              % (1000 * sorted(cargas)[len(cargas) // 2], 1000 * max(cargas)))
        print("the ping flood's socket got:", cierre_de(flood, b"", 10))
    finally:
        if emu:
            emu.termina()
        sim.termina()
    return 0


if __name__ == "__main__":
    sys.exit(main())
