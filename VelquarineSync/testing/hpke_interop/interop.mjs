// An independent peer of the sync exchange, built on @hpke/core, for the interoperability
// test. Each mode does one half of one side and prints one JSON line:
//   phone-seal MAC_PUBLIC_KEY TOKEN [REGISTRATION_ID]  -> {"line","replyKey","nonce"}
//   phone-open REPLY_KEY NONCE REPLY_LINE              -> the reply object
//   mac-answer MAC_PRIVATE_KEY REQUEST_LINE MESSAGE    -> {"request","replyKey","replyLine"}
// Keys and tokens are base64 text; the Mac's keys in their raw forms (64 and 32 bytes).
import { webcrypto, randomUUID } from "node:crypto";
import { Aes256Gcm, CipherSuite, DhkemP256HkdfSha256, HkdfSha256 } from "@hpke/core";

const subtle = (globalThis.crypto ?? webcrypto).subtle;
const encoder = new TextEncoder();
const REQUEST_INFO = encoder.encode("Velquarine Sync v1 Query");
const REPLY_EXPORT_CONTEXT = encoder.encode("Velquarine Sync v1 Reply AES Key.");

const suite = new CipherSuite({ kem: new DhkemP256HkdfSha256(), kdf: new HkdfSha256(), aead: new Aes256Gcm() });
const fromBase64 = (text) => new Uint8Array(Buffer.from(text, "base64"));
const toBase64 = (bytes) => Buffer.from(new Uint8Array(bytes)).toString("base64");
const aesKey = (raw) => subtle.importKey("raw", raw, "AES-GCM", false, ["encrypt", "decrypt"]);

async function phoneSeal(macPublicKey, token, registrationID) {
  const point = new Uint8Array(65);
  point[0] = 0x04;
  point.set(fromBase64(macPublicKey), 1);
  const recipientPublicKey = await suite.kem.importKey("raw", point.buffer, true);
  const sender = await suite.createSenderContext({ recipientPublicKey, info: REQUEST_INFO });
  const nonce = randomUUID().toUpperCase();
  const request = { version: 1, token, nonce };
  if (registrationID) request.registrationID = registrationID;
  const ciphertext = await sender.seal(encoder.encode(JSON.stringify(request)));
  const replyKey = await sender.export(REPLY_EXPORT_CONTEXT, 32);
  const line = JSON.stringify({ encapsulatedKey: toBase64(sender.enc), ciphertext: toBase64(ciphertext) });
  return { line, replyKey: toBase64(replyKey), nonce };
}

async function phoneOpen(replyKey, nonce, replyLine) {
  const box = fromBase64(replyLine);
  const plaintext = await subtle.decrypt(
    { name: "AES-GCM", iv: box.slice(0, 12) }, await aesKey(fromBase64(replyKey)), box.slice(12));
  const response = JSON.parse(new TextDecoder().decode(plaintext));
  if (response.nonce.toUpperCase() !== nonce.toUpperCase()) throw new Error("the reply echoes another nonce");
  return response.reply;
}

async function macAnswer(macPrivateKey, requestLine, message) {
  const envelope = JSON.parse(requestLine);
  const recipientKey = await suite.kem.importKey("raw", fromBase64(macPrivateKey).buffer, false);
  const recipient = await suite.createRecipientContext({
    recipientKey, enc: fromBase64(envelope.encapsulatedKey).buffer, info: REQUEST_INFO,
  });
  const request = JSON.parse(new TextDecoder().decode(await recipient.open(fromBase64(envelope.ciphertext).buffer)));
  const replyKey = new Uint8Array(await recipient.export(REPLY_EXPORT_CONTEXT, 32));
  const iv = webcrypto.getRandomValues(new Uint8Array(12));
  const sealed = new Uint8Array(await subtle.encrypt(
    { name: "AES-GCM", iv }, await aesKey(replyKey),
    encoder.encode(JSON.stringify({ nonce: request.nonce, reply: { message } }))));
  const box = new Uint8Array(12 + sealed.length);
  box.set(iv, 0);
  box.set(sealed, 12);
  return { request, replyKey: toBase64(replyKey), replyLine: toBase64(box) };
}

const [mode, ...args] = process.argv.slice(2);
const modes = { "phone-seal": phoneSeal, "phone-open": phoneOpen, "mac-answer": macAnswer };
if (!modes[mode]) {
  console.error(`unknown mode ${mode}`);
  process.exit(2);
}
modes[mode](...args).then(
  (result) => console.log(JSON.stringify(result)),
  (error) => {
    console.error(error?.stack ?? String(error));
    process.exit(1);
  });
