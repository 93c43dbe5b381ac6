// Pictures from the local data folder, whose name holds "#" and "%": the
// lines the library made for that folder (the channel manager's, from the
// picture effect, and the special editor's preview piece) are shown in the
// pages opened from files, as the view opens them from its module, and each
// picture loads from the folder.
//   pictures.test.js FOLDER LINES...
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const { pathToFileURL } = require('url');
const h = require('./harness');

const [folder, ...files] = process.argv.slice(2);

// A picture in a colour no page uses; the engine tells pictures by their bytes.
const COLOUR = [250, 40, 200];
const SIZE = 24;

let browser, closeBrowser;
before(async () => {
  fs.mkdirSync(path.join(folder, 'images'), { recursive: true });
  fs.writeFileSync(path.join(folder, 'images', '1.gif'), h.encodePng(SIZE, SIZE, () => COLOUR));
  // Pages opened from files reach their frames only with this switch.
  ({ browser, close: closeBrowser } = await h.launch(['--allow-file-access-from-files']));
});
after(async () => {
  if (closeBrowser) await closeBrowser();
});

const lines = h.readLines(files);
const cases = [
  ['pictures', 'chat.htm'],  // a received line with a picture, in the chat view
  ['editor', 'edit.htm'],    // the special editor's preview
];

for (const [table, top] of cases) {
  test(`${table}: the picture loads from a folder whose name holds "#" and "%"`, async () => {
    assert.ok(/[#%]/.test(folder), folder);
    assert.equal(lines.get(table)?.size, 1, `one ${table} line exported`);
    const [line] = lines.get(table);
    const page = await h.openPage(browser, pathToFileURL(h.PAGES_DIR).href + '/', top);
    await h.callPage(page, 'addChat', line, 1);
    const chat = h.frame(page, 'chatmsg');
    await chat.waitForFunction(() => {
      const img = document.querySelector('img');
      return img && img.complete;
    }, { timeout: 10000 });
    const picture = await chat.evaluate(() => {
      const img = document.querySelector('img');
      return { src: img.src, width: img.naturalWidth, height: img.naturalHeight };
    });
    assert.equal(decodeURIComponent(new URL(picture.src).pathname), path.join(folder, 'images', '1.gif'));
    assert.deepEqual([picture.width, picture.height], [SIZE, SIZE], picture.src);
    const img = await h.screenshot(page);
    const shown = h.countColour(img, await h.elementRect(page, 'chatmsg', 'img'), COLOUR, 8);
    assert.ok(shown >= SIZE * SIZE * 0.9, `${shown} pixels of the picture shown`);
    await page.close();
  });
}
