#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Another client of the test servers, as a phone would be: sends one request and prints the status,
# then the body. Usage: dav.py METHOD URL [BODY-FILE]; DAV_USER and DAV_PASSWORD give a login, DAV_DEPTH
# the Depth of a PROPFIND or REPORT (1 unless told).
import base64
import os
import sys
import urllib.error
import urllib.parse
import urllib.request

method, url = sys.argv[1], sys.argv[2]
# A user in the URL is the login's; urllib takes none there.
parts = urllib.parse.urlsplit(url)
url = urllib.parse.urlunsplit(parts._replace(netloc=parts.netloc.rpartition("@")[2]))
body = open(sys.argv[3], "rb").read() if len(sys.argv) > 3 else None
request = urllib.request.Request(url, data=body, method=method)
if os.environ.get("DAV_USER"):
    login = f"{os.environ['DAV_USER']}:{os.environ.get('DAV_PASSWORD', '')}".encode()
    request.add_header("Authorization", "Basic " + base64.b64encode(login).decode())
if method == "PUT":
    request.add_header("Content-Type", "text/calendar; charset=utf-8")
if method in ("PROPFIND", "REPORT"):
    request.add_header("Depth", os.environ.get("DAV_DEPTH", "1"))
    request.add_header("Content-Type", "application/xml; charset=utf-8")
try:
    with urllib.request.urlopen(request, timeout=30) as answer:
        status, text = answer.status, answer.read()
except urllib.error.HTTPError as error:
    status, text = error.code, error.read()
print(status)
sys.stdout.write(text.decode("utf-8", "replace"))
