// Writes long_key_aes.json: what crypto-js's AES-CBC produces with keys of 33 to 400 bytes,
// the reference for our generalised key schedule. Run where crypto-js resolves, e.g.
//   NODE_PATH=node_modules node crypto/tests/data/make_long_key_aes.cjs > crypto/tests/data/long_key_aes.json
const CryptoJS = require("crypto-js");

const iv = "000102030405060708090a0b0c0d0e0f";
const text = "Velmor Mail: a text of three AES blocks.";
const keyOf = (length) => Array.from({ length }, (_, j) => (31 * j + length) % 256);
const hex = (bytes) => bytes.map((b) => b.toString(16).padStart(2, "0")).join("");

const cases = [];
for (let length = 33; length <= 400; length++) {
  const encrypted = CryptoJS.AES.encrypt(text, CryptoJS.enc.Hex.parse(hex(keyOf(length))), {
    iv: CryptoJS.enc.Hex.parse(iv),
  });
  cases.push({ keyLength: length, ciphertext: encrypted.ciphertext.toString(CryptoJS.enc.Hex) });
}
process.stdout.write(
  JSON.stringify({ keyRule: "key[j] = (31 * j + keyLength) mod 256", iv, text, cases }, null, 1) + "\n",
);
