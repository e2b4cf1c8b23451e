#!/usr/bin/env python3
"""A local SMTP sink for the mail tests: python3 smtpsink.py DIR [--stall-after-data]
Listens on 127.0.0.1 on a free port, prints "listening PORT" once it accepts connections, and
writes each message it is given into DIR as N.eml (the data as sent, dot-stuffing undone) beside
N.envelope (MAIL FROM, then each RCPT TO, one a line), both complete before the message is
acknowledged. With --stall-after-data it takes each message's data, writes it as N.stalled, and
then says nothing more until the client goes: a relay silent after DATA. Offers no TLS. Ends when
its standard input closes."""
import asyncio
import os
import sys

folder = sys.argv[1]
stall = "--stall-after-data" in sys.argv[2:]
count = 0


def store(sender, recipients, data):
    global count
    count += 1
    files = ((".stalled", data),) if stall else (
        (".envelope", ("\n".join([sender] + recipients) + "\n").encode()), (".eml", data))
    for suffix, content in files:
        path = os.path.join(folder, f"{count}{suffix}")
        with open(path + ".part", "wb") as f:
            f.write(content)
        os.replace(path + ".part", path)


async def session(reader, writer):
    def say(line):
        writer.write(line.encode() + b"\r\n")

    say("220 sink ready")
    sender, recipients = None, []
    while True:
        line = await reader.readline()
        if not line:
            break
        command = line.decode("utf-8", "replace").strip()
        verb = command[:4].upper()
        if verb in ("EHLO", "HELO"):
            say("250-sink" if verb == "EHLO" else "250 sink")
            if verb == "EHLO":
                say("250 8BITMIME")
        elif verb == "MAIL":
            sender, recipients = command.split(":", 1)[1].strip().strip("<>").split(">")[0], []
            say("250 ok")
        elif verb == "RCPT":
            recipients.append(command.split(":", 1)[1].strip().strip("<>"))
            say("250 ok")
        elif verb == "DATA":
            say("354 go on")
            await writer.drain()
            data = bytearray()
            while True:
                chunk = await reader.readline()
                if not chunk or chunk == b".\r\n":
                    break
                data += chunk[1:] if chunk.startswith(b"..") else chunk
            store(sender or "", recipients, bytes(data))
            if stall:
                while await reader.read(4096):
                    pass
                break
            say("250 queued")
        elif verb == "RSET":
            sender, recipients = None, []
            say("250 ok")
        elif verb == "NOOP":
            say("250 ok")
        elif verb == "QUIT":
            say("221 bye")
            await writer.drain()
            break
        else:
            say("502 not here")
        await writer.drain()
    writer.close()


async def main():
    server = await asyncio.start_server(session, "127.0.0.1", 0)
    print("listening", server.sockets[0].getsockname()[1], flush=True)
    loop = asyncio.get_running_loop()
    await loop.run_in_executor(None, sys.stdin.read)
    server.close()


asyncio.run(main())
