#!/usr/bin/env python3
"""Sends a control request to the maker server and prints its answer.

    control.py BASE NAME JSON [AUTHORITY_PEM]
    control.py http://127.0.0.1:8080 served '{"path": "/hub/catalog.json"}'

An https server is checked against the authority given (a server made for a test is
signed by an authority made for that test).
"""
import ssl
import sys
import urllib.request


def main():
    base, name, body = sys.argv[1:4]
    authority = sys.argv[4] if len(sys.argv) > 4 else None
    request = urllib.request.Request(f"{base}/control/{name}", data=body.encode(),
                                     headers={"Content-Type": "application/json"})
    context = ssl.create_default_context(cafile=authority) if authority else None
    with urllib.request.urlopen(request, timeout=120, context=context) as reply:
        print(reply.read().decode())


if __name__ == "__main__":
    main()
