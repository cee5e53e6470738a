#!/usr/bin/env python3
"""Reads every help page in resources/Ayuda as a browser and a reader would.

- every link and picture a page names exists (and a link to "page#place" finds that place);
- every page of a language is reachable from that language's index;
- both languages have the same pages, and each pair names the same pictures;
- every picture in a language's img folder is shown by one of its pages, at 1x and 2x;
- every shortcut a program's menus and tooltips name (in English in the sources, in Spanish in the
  translation file) appears on that program's page in that language.

Usage: tst_ayuda.py SOURCE_ROOT. Exit status 0 when all holds, 1 with the list of faults.
"""
import html.parser
import os
import re
import sys
import urllib.parse
import xml.etree.ElementTree as ET

IDIOMAS = ("en", "es")

# The folders whose windows each program shows; shared/look gives every window its "?" button.
FUENTES = {
    "qivoemulator": ["emulator", "shared/look"],
    "canhalvex": ["can/dimmer", "can/common", "can/link", "shared/dimmer", "shared/look"],
    "cantrelmont": ["can/servos", "can/common", "can/link", "shared/look"],
    "orvetta": ["can/log", "shared/look"],
    "usbhalvex": ["usb", "shared/dimmer", "shared/look"],
}

# Keys as the menus show them, by their standard sequence or key name, in each language.
SECUENCIAS = {"Cut": "Ctrl+X", "Copy": "Ctrl+C", "Paste": "Ctrl+V", "SelectAll": "Ctrl+A",
              "Undo": "Ctrl+Z", "Save": "Ctrl+S", "Open": "Ctrl+O", "New": "Ctrl+N"}
TECLAS = {"Delete": {"en": "Delete", "es": "Supr"}, "Escape": {"en": "Esc", "es": "Esc"},
          "Insert": {"en": "Insert", "es": "Insert"}}

# A shortcut named in a text: modifiers and a key ("Ctrl+Shift+S", "Ctrl+Mayús+Z"), or a named
# key in brackets ("(Delete)", "(Esc: cancel)", "(F1)").
ATAJO = re.compile(r"(?<![\w+])((?:(?:Ctrl|Shift|Alt|Mayús)\+)+(?:[A-Z0-9]\b|F\d+\b))"
                   r"|\((Delete|Supr|Esc|F\d+)[:)]")


def atajos(texto):
    return {a or b for a, b in ATAJO.findall(texto)}


class Lector(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.enlaces, self.imagenes, self.ids, self.texto = [], [], set(), []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if "id" in a:
            self.ids.add(a["id"])
        if tag == "a" and "href" in a:
            self.enlaces.append(a["href"])
        if tag == "link" and "href" in a:
            self.enlaces.append(a["href"])
        if tag == "img":
            if "src" in a:
                self.imagenes.append(a["src"])
            for parte in a.get("srcset", "").split(","):
                if parte.strip():
                    self.imagenes.append(parte.split()[0])
            if not a.get("alt", "").strip():
                self.imagenes.append("(a picture without alt text)")

    def handle_data(self, data):
        self.texto.append(data)


def lee(ruta):
    with open(ruta, encoding="utf-8") as f:
        l = Lector()
        l.feed(f.read())
    l.texto = " ".join(" ".join(l.texto).split())
    return l


def local(url):
    p = urllib.parse.urlsplit(url)
    return not p.scheme and not p.netloc


def atajos_de_fuentes(raiz, carpetas, traducciones):
    """Shortcuts a program's texts name, by language."""
    r = {"en": set(), "es": set()}
    for carpeta in carpetas:
        for base, _, ficheros in os.walk(os.path.join(raiz, carpeta)):
            for f in ficheros:
                if not f.endswith((".cpp", ".h")):
                    continue
                codigo = open(os.path.join(base, f), encoding="utf-8").read()
                for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', codigo):
                    for a in atajos(literal):
                        r["en"].add(a)
                        # A text the translation file holds is shown translated; others as they are.
                        destino = traducciones.get(literal)
                        r["es"].update(atajos(destino) if destino is not None else {a})
                for nombre in re.findall(r"QKeySequence::(\w+)", codigo):
                    if nombre in SECUENCIAS:
                        r["en"].add(SECUENCIAS[nombre])
                        r["es"].add(SECUENCIAS[nombre])
                for letra in re.findall(r"QKeySequence\(Qt::CTRL \| Qt::Key_(\w)\)", codigo):
                    r["en"].add("Ctrl+" + letra)
                    r["es"].add("Ctrl+" + letra)
                for tecla in re.findall(r"QKeySequence\(Qt::Key_(\w+)\)", codigo):
                    if tecla in TECLAS:
                        for idioma in IDIOMAS:
                            r[idioma].add(TECLAS[tecla][idioma])
    return r


def main():
    raiz = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    ayuda = os.path.join(raiz, "resources", "Ayuda")
    faltas = []

    traducciones = {}
    ts = os.path.join(raiz, "resources", "translations", "qivo_es.ts")
    for m in ET.parse(ts).getroot().iter("message"):
        fuente, destino = m.find("source"), m.find("translation")
        if fuente is not None and destino is not None and destino.text:
            traducciones[fuente.text] = destino.text

    paginas = {}
    for idioma in IDIOMAS:
        carpeta = os.path.join(ayuda, idioma)
        for f in sorted(os.listdir(carpeta)):
            if f.endswith(".html"):
                paginas[(idioma, f)] = lee(os.path.join(carpeta, f))

    for (idioma, f), p in sorted(paginas.items()):
        nombre = f"{idioma}/{f}"
        base = os.path.join(ayuda, idioma)
        for url in p.enlaces:
            if not local(url):
                continue
            partes = urllib.parse.urlsplit(url)
            destino = os.path.normpath(os.path.join(base, urllib.parse.unquote(partes.path))) if partes.path \
                else os.path.join(base, f)
            if not os.path.isfile(destino):
                faltas.append(f"{nombre}: the link {url} leads nowhere")
                continue
            if partes.fragment:
                rel = os.path.relpath(destino, ayuda).replace(os.sep, "/")
                otra = paginas.get(tuple(rel.split("/", 1))) if "/" in rel else None
                if otra is None or partes.fragment not in otra.ids:
                    faltas.append(f"{nombre}: the link {url} names a place its page does not have")
        for img in p.imagenes:
            if not os.path.isfile(os.path.join(base, urllib.parse.unquote(img))):
                faltas.append(f"{nombre}: the picture {img} is missing")

    # Reachable from the index, within one language.
    for idioma in IDIOMAS:
        vistas, pendientes = set(), ["index.html"]
        while pendientes:
            f = pendientes.pop()
            if f in vistas or (idioma, f) not in paginas:
                continue
            vistas.add(f)
            for url in paginas[(idioma, f)].enlaces:
                ruta = urllib.parse.urlsplit(url).path
                if local(url) and ruta.endswith(".html") and "/" not in ruta:
                    pendientes.append(ruta)
        for (i, f) in paginas:
            if i == idioma and f not in vistas:
                faltas.append(f"{idioma}/{f}: no link leads to it from {idioma}/index.html")

    # The same pages, showing the same pictures, in both languages.
    for (idioma, f), p in paginas.items():
        otro = "es" if idioma == "en" else "en"
        q = paginas.get((otro, f))
        if q is None:
            faltas.append(f"{idioma}/{f}: there is no {otro}/{f}")
        elif idioma == "en" and sorted(set(p.imagenes)) != sorted(set(q.imagenes)):
            faltas.append(f"en/{f} and es/{f} show different pictures: "
                          f"{sorted(set(p.imagenes) ^ set(q.imagenes))}")
        if f"../{otro}/{f}" not in p.enlaces:
            faltas.append(f"{idioma}/{f}: no link to the same page in the other language")

    # No picture is left over, and each is there at 1x and 2x.
    for idioma in IDIOMAS:
        img = os.path.join(ayuda, idioma, "img")
        usadas = {os.path.normpath(os.path.join(ayuda, idioma, u))
                  for (i, _), p in paginas.items() if i == idioma for u in p.imagenes}
        for f in sorted(os.listdir(img)) if os.path.isdir(img) else []:
            ruta = os.path.join(img, f)
            if ruta not in usadas:
                faltas.append(f"{idioma}/img/{f}: no page shows it")
            if f.endswith(".png") and not f.endswith("@2x.png") and \
                    not os.path.isfile(ruta[:-4] + "@2x.png"):
                faltas.append(f"{idioma}/img/{f}: there is no @2x picture beside it")

    # Shortcuts of menus and tooltips, on the program's page.
    for programa, carpetas in FUENTES.items():
        porIdioma = atajos_de_fuentes(raiz, carpetas, traducciones)
        for idioma in IDIOMAS:
            p = paginas.get((idioma, programa + ".html"))
            if p is None:
                faltas.append(f"{idioma}/{programa}.html is missing")
                continue
            for a in sorted(porIdioma[idioma]):
                if a not in p.texto:
                    faltas.append(f"{idioma}/{programa}.html does not name the key {a}")

    faltas = list(dict.fromkeys(faltas))
    for f in faltas:
        print(f)
    print(f"{len(paginas)} pages read, {len(faltas)} faults")
    return 1 if faltas else 0


if __name__ == "__main__":
    sys.exit(main())
