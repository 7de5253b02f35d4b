#!/usr/bin/env python3
"""Sends lines to a Hub's command port and prints each reply.

    say.py PORT LINE...

One connection per line, as the port expects: the line goes out with a line feed and the
reply is everything the Hub writes before it closes the connection. Exits 1 when the Hub
doesn't answer.
"""
import socket
import sys


def main():
    port = int(sys.argv[1])
    for line in sys.argv[2:]:
        try:
            connection = socket.create_connection(("127.0.0.1", port), timeout=70)
        except OSError:
            sys.exit(1)
        with connection:
            connection.sendall((line + "\n").encode())
            reply = b""
            while chunk := connection.recv(65536):
                reply += chunk
        try:
            print(reply.decode().rstrip("\n"), flush=True)
        except BrokenPipeError:  # the reader (grep -q) has seen enough
            sys.stdout = None
            break


if __name__ == "__main__":
    main()
