// The built-in pages in Chromium, driven the way the chat view drives them:
// every call goes to a function of the top page with string and number
// arguments. What the pages show is judged from the document and from
// screenshots (saved beside the test for a look).
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('fs');
const path = require('path');
const h = require('./harness');

const SHOTS = process.env.BREVANT_SHOTS_DIR || path.join(process.cwd(), 'chat_pages_shots');
fs.mkdirSync(SHOTS, { recursive: true });

// Lines as the view builds them: its text sink's format, addBr appended as
// "<br>", and the user link of the host.
const colourText = (rgb, text, pt = 9) =>
  `<font style = 'font-size:${pt}pt' color = '#${rgb.map((c) => c.toString(16).padStart(2, '0')).join('')}'>${text}</font>`;
const userLink = (no, rgb, name) =>
  `<a href = 'chatsink://user:${no}'><font color='#${rgb.map((c) => c.toString(16).padStart(2, '0').toUpperCase()).join('')}' style='font-size:9pt'>${name}</font></a>`;
const BLOCKS = '\u2588\u2588\u2588\u2588\u2588\u2588';

// A checked background picture: two colours that no page uses otherwise.
const TILE_A = [250, 40, 200], TILE_B = [30, 200, 60];
const tile = h.encodePng(16, 16, (x, y) => (((x >> 3) + (y >> 3)) & 1 ? TILE_A : TILE_B));

let server, browser, closeBrowser;
before(async () => {
  server = await h.startServer({ 'tile.png': tile });
  ({ browser, close: closeBrowser } = await h.launch());
});
after(async () => {
  if (closeBrowser) await closeBrowser();
  if (server) await server.close();
});

const open = (top, size) => h.openPage(browser, server.base, top, size);
const bodyOf = (page, name) => h.frame(page, name).evaluate(() => document.body.innerHTML);
const hex = (rgb) => '#' + rgb.map((c) => c.toString(16).padStart(2, '0')).join('');

test('every page has the element ids, frame names and functions that the view and its pages rely on', async () => {
  const want = {
    'chat.htm': ['addChat', 'addBro', 'clear', 'setBkColor', 'setBkImage', 'showSystemFrame', 'disableScroll',
      'GetContent', 'GetSelectedText', 'SetEditMode'],
    'edit.htm': ['addChat', 'addBro', 'clear', 'setBkColor', 'setBkImage', 'showSystemFrame', 'GetContent',
      'GetSelectedText', 'SetEditMode'],
    'chatmsg.htm': ['addChat', 'clear', 'setBkColor', 'setBkImage', 'GetContent', 'GetSelectedText', 'makevisible',
      'clickIt', 'SetScroll'],
    'systemmsg.htm': ['addString', 'clear', 'setBkColor', 'setBkImg'],
    'editmsg.htm': ['addString', 'clear', 'setBkColor', 'setBkImage', 'GetContent', 'GetSelectedText', 'SetEditMode'],
  };
  for (const top of ['chat.htm', 'edit.htm']) {
    const page = await open(top);
    const set = await page.evaluate(() => {
      const fs = document.getElementById('chat');
      return {
        tag: fs.tagName, name: fs.getAttribute('name'), rows: fs.getAttribute('rows'),
        frameBorder: fs.getAttribute('frameborder'), border: fs.getAttribute('border'),
        frames: [...fs.querySelectorAll('frame')].map((f) => [f.name, f.getAttribute('src'), f.noResize]),
      };
    });
    assert.deepEqual(set, {
      tag: 'FRAMESET', name: 'chat', rows: '0,10', border: '0', frameBorder: top === 'chat.htm' ? '1' : '0',
      frames: [['systemmsg', 'systemmsg.htm', true], ['chatmsg', top === 'chat.htm' ? 'chatmsg.htm' : 'editmsg.htm', true]],
    });
    const frames = { [top]: page.mainFrame(), systemmsg: h.frame(page, 'systemmsg'), chatmsg: h.frame(page, 'chatmsg') };
    for (const [key, f] of Object.entries(frames)) {
      const file = key.endsWith('.htm') ? key : key === 'chatmsg' ? set.frames[1][1] : 'systemmsg.htm';
      const missing = await f.evaluate((names) => names.filter((n) => typeof window[n] !== 'function'), want[file]);
      assert.deepEqual(missing, [], file);
      if (file === 'edit.htm') assert.equal(await f.evaluate(() => typeof window.disableScroll), 'undefined');
      if (!key.endsWith('.htm')) {
        const ids = await f.evaluate(() => [document.body.id, document.getElementById('addhere').tagName,
          document.body.lastElementChild.id, document.getElementById('addhere').innerHTML]);
        assert.deepEqual(ids, ['content', 'SPAN', 'addhere', file === 'editmsg.htm' ? '_' : ''], file);
      }
    }
    await page.close();
  }
});

test('chat.htm: addChat puts each line before the insertion mark, in its own colour', async () => {
  const page = await open('chat.htm');
  const red = [255, 0, 0], blue = [0, 0, 255], green = [0, 160, 0];
  await h.callPage(page, 'addChat', colourText(red, '红色 ' + BLOCKS) + '<br>', 1);
  await h.callPage(page, 'addChat', userLink(12, green, '用户' + BLOCKS), 0);
  await h.callPage(page, 'addChat', colourText(blue, ' 说: ' + BLOCKS) + '<br>', 1);
  const html = await bodyOf(page, 'chatmsg');
  const order = ['红色', '用户', '说:', 'id="addhere"'].map((s) => html.indexOf(s));
  assert.ok(order.every((p, i) => p >= 0 && (i === 0 || p > order[i - 1])), html);
  assert.match(html, /<\/font><br><a href="chatsink:\/\/user:12">/);
  // Each line's box holds its own colour and none of the others' (above the
  // link's underline, which has the link colour).
  const img = await h.screenshot(page, path.join(SHOTS, 'chat-lines.png'));
  const fonts = [[red, 0], [green, 1], [blue, 2]];
  for (const [rgb, i] of fonts) {
    const box = await h.elementRect(page, 'chatmsg', 'font', i);
    assert.ok(h.countColour(img, box, rgb, 30) > 40, `line ${i} in ${hex(rgb)}`);
    const glyphs = { ...box, height: box.height * 0.6 };
    for (const [other] of fonts) {
      if (other !== rgb) assert.equal(h.countColour(img, glyphs, other, 30), 0, `line ${i} has no ${hex(other)}`);
    }
  }
  // The link and the blue words share a row; the red line is above them.
  const r0 = await h.elementRect(page, 'chatmsg', 'font', 0), r2 = await h.elementRect(page, 'chatmsg', 'font', 2);
  assert.ok(r2.y > r0.y + r0.height / 2);
  await page.close();
});

test('chat.htm: background colour and picture of the chat frame', async () => {
  const page = await open('chat.htm');
  const area = await h.frameRect(page, 'chatmsg');
  let img = await h.screenshot(page);
  const all = area.width * area.height;
  assert.ok(h.countColour(img, area, [0x96, 0xaf, 0xe6], 2) > 0.99 * all, 'default #96afe6');
  // The view passes colours as "#rrggbb".
  await h.callPage(page, 'setBkColor', '#204080');
  img = await h.screenshot(page, path.join(SHOTS, 'chat-bkcolor.png'));
  assert.ok(h.countColour(img, area, [0x20, 0x40, 0x80], 2) > 0.99 * all);
  await h.callPage(page, 'setBkImage', server.base + 'tile.png');
  await h.frame(page, 'chatmsg').waitForFunction(() => {
    const i = new Image();
    i.src = document.body.background;
    return i.complete;
  });
  img = await h.screenshot(page, path.join(SHOTS, 'chat-bkimage.png'));
  const a = h.countColour(img, area, TILE_A, 2), b = h.countColour(img, area, TILE_B, 2);
  assert.ok(a > 0.45 * all && b > 0.45 * all, `tiled picture ${a} ${b} of ${all}`);
  // Text stays on top of the picture.
  await h.callPage(page, 'addChat', colourText([0, 0, 255], BLOCKS), 0);
  img = await h.screenshot(page);
  assert.ok(h.countColour(img, await h.elementRect(page, 'chatmsg', 'font'), [0, 0, 255], 30) > 40);
  await page.close();
});

test('chat.htm: addBro opens the system strip with its line; showSystemFrame hides and shows it', async () => {
  const page = await open('chat.htm', { width: 480, height: 360 });
  assert.equal((await h.frameRect(page, 'systemmsg')).height, 0);
  assert.equal((await h.frameRect(page, 'chatmsg')).height, 360);
  await h.callPage(page, 'addBro', colourText([255, 0, 0], '系统 ' + BLOCKS), 1);
  await h.callPage(page, 'addBro', 'second', 1);
  assert.equal(await page.evaluate(() => document.getElementById('chat').rows), '2,10');
  // Rows "2,10" share the height two to ten.
  const sys = await h.frameRect(page, 'systemmsg'), chat = await h.frameRect(page, 'chatmsg');
  assert.equal(sys.height, 60);
  assert.deepEqual([chat.y, chat.height], [60, 300]);
  const html = await bodyOf(page, 'systemmsg');
  assert.match(html, /系统 \u2588+<\/font><br>second<br><span id="addhere"><\/span>/);
  let img = await h.screenshot(page, path.join(SHOTS, 'chat-system-shown.png'));
  assert.ok(h.countColour(img, sys, [0xaa, 0xaa, 0xaa], 2) > 0.6 * sys.width * sys.height, 'grey strip');
  assert.ok(h.countColour(img, await h.elementRect(page, 'systemmsg', 'font'), [255, 0, 0], 30) > 40);
  await h.callPage(page, 'showSystemFrame', 0);
  assert.equal(await page.evaluate(() => document.getElementById('chat').rows), '0,10');
  assert.equal((await h.frameRect(page, 'systemmsg')).height, 0);
  img = await h.screenshot(page, path.join(SHOTS, 'chat-system-hidden.png'));
  assert.equal(h.countColour(img, { x: 0, y: 0, width: 480, height: 360 }, [0xaa, 0xaa, 0xaa], 2), 0);
  // Shown again, it still holds its lines.
  await h.callPage(page, 'showSystemFrame', 1);
  assert.equal((await h.frameRect(page, 'systemmsg')).height, 60);
  assert.match(await bodyOf(page, 'systemmsg'), /second<br>/);
  await page.close();
});

test('chat.htm: clear empties the chat frame only, and lines can be added again', async () => {
  const page = await open('chat.htm');
  await h.callPage(page, 'addChat', 'one<br>', 1);
  await h.callPage(page, 'addBro', 'notice', 1);
  await h.callPage(page, 'clear');
  assert.equal(await bodyOf(page, 'chatmsg'), '<span id="addhere"></span>');
  assert.match(await bodyOf(page, 'systemmsg'), /^notice<br>/);
  await h.callPage(page, 'addChat', 'two', 1);
  assert.equal(await bodyOf(page, 'chatmsg'), 'two<span id="addhere"></span>');
  await page.close();
});

test('chat.htm: auto-scroll shows the newest line; disableScroll takes the scroll bar and the wheel away and gives them back', async () => {
  const page = await open('chat.htm', { width: 400, height: 200 });
  const cm = h.frame(page, 'chatmsg');
  const state = () => cm.evaluate(() => ({
    y: Math.round(window.scrollY), max: document.documentElement.scrollHeight - window.innerHeight,
    bar: window.innerWidth - document.documentElement.clientWidth,
  }));
  for (let i = 0; i < 40; ++i) await h.callPage(page, 'addChat', `line ${i}<br>`, 1);
  let s = await state();
  assert.ok(s.max > 0 && s.y === s.max && s.bar > 0, JSON.stringify(s));
  // Without the scroll argument lines are added where the user reads.
  await cm.evaluate(() => window.scrollTo(0, 0));
  await h.callPage(page, 'addChat', 'quiet<br>', 0);
  assert.equal((await state()).y, 0);
  await h.callPage(page, 'addChat', 'loud<br>', 1);
  s = await state();
  assert.equal(s.y, s.max);

  assert.equal(await h.callPage(page, 'disableScroll', 1), null);
  assert.equal(await cm.evaluate(() => document.body.getAttribute('scroll')), 'no');
  s = await state();
  assert.equal(s.bar, 0, 'no scroll bar');
  await page.mouse.move(200, 100);
  await page.mouse.wheel({ deltaY: -300 });
  await new Promise((r) => setTimeout(r, 300));
  assert.equal((await state()).y, s.y, 'the wheel does not scroll');
  const img = await h.screenshot(page, path.join(SHOTS, 'chat-noscroll.png'));
  assert.ok(h.countColour(img, { x: 385, y: 0, width: 15, height: 200 }, [0x96, 0xaf, 0xe6], 2) > 0.9 * 15 * 200);

  await h.callPage(page, 'disableScroll', 0);
  assert.equal(await cm.evaluate(() => document.body.getAttribute('scroll')), 'auto');
  assert.ok((await state()).bar > 0);
  await page.mouse.wheel({ deltaY: -300 });
  await cm.waitForFunction((y) => window.scrollY < y, {}, s.y);
  await page.close();
});

test('chat.htm: GetContent gives the chat frame\'s HTML and GetSelectedText the selected text', async () => {
  const page = await open('chat.htm');
  await h.callPage(page, 'addChat', colourText([0, 0, 0], 'pick selectme here') + '<br>', 1);
  await h.callPage(page, 'addBro', 'strip', 1);
  const content = await h.callPage(page, 'GetContent', 'ignored');
  assert.equal(content, await bodyOf(page, 'chatmsg'));
  assert.match(content, /^<font style="font-size:9pt" color="#000000">pick selectme here<\/font><br><span id="addhere"><\/span>\s*$/);
  assert.equal(await h.callPage(page, 'GetSelectedText'), '');
  // A double click selects one word, as a user would.
  const word = await h.frame(page, 'chatmsg').evaluate(() => {
    const t = document.querySelector('font').firstChild, r = document.createRange();
    r.setStart(t, 5);
    r.setEnd(t, 13);
    const b = r.getBoundingClientRect();
    return { x: b.x + b.width / 2, y: b.y + b.height / 2 };
  });
  const at = await h.frameRect(page, 'chatmsg');
  await page.mouse.click(at.x + word.x, at.y + word.y, { clickCount: 2 });
  assert.equal(await h.callPage(page, 'GetSelectedText'), 'selectme');
  // A selection made by script over two lines reads the same way.
  await h.callPage(page, 'addChat', 'next line', 1);
  await h.frame(page, 'chatmsg').evaluate(() => {
    const r = document.createRange();
    r.setStart(document.querySelector('font').firstChild, 14);
    r.setEnd(document.body.childNodes[2], 4);
    getSelection().removeAllRanges();
    getSelection().addRange(r);
  });
  assert.equal(await h.callPage(page, 'GetSelectedText'), 'here\nnext');
  await page.close();
});

test('chat.htm: SetEditMode, which only the edit frame has, is harmless here', async () => {
  const page = await open('chat.htm');
  await h.callPage(page, 'addChat', 'x', 0);
  assert.equal(await h.callPage(page, 'SetEditMode'), null);
  assert.match(await bodyOf(page, 'chatmsg'), /^x<span id="addhere"><\/span>\s*$/);
  await page.close();
});

test('chatmsg.htm: a Shift+click on a link or on text right inside one is cancelled; other clicks go on', async () => {
  const page = await open('chat.htm');
  const cm = h.frame(page, 'chatmsg');
  await h.callPage(page, 'addChat',
    `<a id="plain" href="away.htm">away</a> <a id="outer" href="away.htm"><font id="inner">inner</font></a> ` +
    `<a href="away.htm"><b><i id="deep">deep</i></b></a> <font id="text">text</font>`, 0);
  // The page's own handler decides; a listener behind it reads the outcome.
  await cm.evaluate(() => {
    window.outcomes = [];
    window.addEventListener('click', (e) => {
      window.outcomes.push([e.target.id, e.shiftKey, e.defaultPrevented]);
      e.preventDefault();
    });
  });
  const click = async (id, shift) => {
    const r = await h.elementRect(page, 'chatmsg', '#' + id);
    if (shift) await page.keyboard.down('Shift');
    await page.mouse.click(r.x + r.width / 2, r.y + r.height / 2);
    if (shift) await page.keyboard.up('Shift');
  };
  for (const [id, shift] of [['plain', true], ['inner', true], ['text', true], ['plain', false], ['inner', false], ['deep', true]])
    await click(id, shift);
  assert.deepEqual(await cm.evaluate(() => window.outcomes), [
    ['plain', true, true], ['inner', true, true], ['text', true, false],
    ['plain', false, false], ['inner', false, false], ['deep', true, false],
  ]);
  await page.close();
});

test('chatmsg.htm: makevisible shows an element whole or half', async () => {
  const page = await open('chat.htm');
  await h.callPage(page, 'addChat', '<span id="m">m</span>', 0);
  const cm = h.frame(page, 'chatmsg');
  const opacity = (which) => cm.evaluate((w) => {
    const e = document.getElementById('m');
    makevisible(e, w);
    return getComputedStyle(e).opacity;
  }, which);
  assert.equal(await opacity(1), '0.5');
  assert.equal(await opacity(0), '1');
  assert.equal(await opacity(2), '0.5');
  await page.close();
});

test('systemmsg.htm: its own clear, colour and picture', async () => {
  const page = await open('chat.htm');
  await h.callPage(page, 'addBro', 'a', 0);
  const sm = h.frame(page, 'systemmsg');
  await sm.evaluate((url) => {
    setBkColor('#123456');
    setBkImg(url);
    clear();
  }, server.base + 'tile.png');
  assert.deepEqual(await sm.evaluate(() => [document.body.innerHTML, document.body.bgColor, document.body.background]),
    ['<span id="addhere"></span>', '#123456', server.base + 'tile.png']);
  await page.close();
});

test('edit.htm: text goes before the caret mark; clear and SetEditMode keep the caret; white background', async () => {
  const page = await open('edit.htm', { width: 400, height: 200 });
  // The editor stores white before loading; the view applies it as "#ffffff".
  await h.callPage(page, 'setBkColor', '#ffffff');
  await h.callPage(page, 'addChat', colourText([255, 0, 0], '演示 ' + BLOCKS), 0);
  await h.callPage(page, 'addChat', '<br>', 1);
  assert.equal(await h.callPage(page, 'GetContent'),
    '<font style="font-size:9pt" color="#ff0000">演示 \u2588\u2588\u2588\u2588\u2588\u2588</font><br><span id="addhere">_</span>\n\n');
  const area = await h.frameRect(page, 'chatmsg');
  let img = await h.screenshot(page, path.join(SHOTS, 'edit-preview.png'));
  assert.ok(h.countColour(img, area, [255, 255, 255], 2) > 0.9 * area.width * area.height);
  assert.ok(h.countColour(img, await h.elementRect(page, 'chatmsg', 'font'), [255, 0, 0], 30) > 40);
  // The caret: dark pixels at the foot of the mark.
  const caret = await h.elementRect(page, 'chatmsg', '#addhere');
  assert.ok(h.countColour(img, caret, [0, 0, 0], 80) > 2, 'underscore shown');

  await h.frame(page, 'chatmsg').evaluate(() => { document.getElementById('addhere').innerHTML = 'x'; });
  await h.callPage(page, 'SetEditMode');
  assert.match(await bodyOf(page, 'chatmsg'), /<span id="addhere">_<\/span>/);
  await h.callPage(page, 'clear');
  assert.equal(await bodyOf(page, 'chatmsg'), '<span id="addhere">_</span>');
  await h.callPage(page, 'addChat', 'again', 1);
  assert.equal(await bodyOf(page, 'chatmsg'), 'again<span id="addhere">_</span>');
  await page.close();
});

test('edit.htm: showSystemFrame(true) shows what was written in an alert and leaves the rows; false closes the strip', async () => {
  const page = await open('edit.htm');
  const dialogs = [];
  page.on('dialog', async (d) => {
    dialogs.push([d.type(), d.message()]);
    await d.accept();
  });
  await h.callPage(page, 'addChat', '<b>bold</b> and plain', 0);
  await h.callPage(page, 'showSystemFrame', 1);
  assert.deepEqual(dialogs, [['alert', '<b>bold</b> and plain<span id="addhere">_</span>\n\n']]);
  assert.equal(await page.evaluate(() => document.getElementById('chat').rows), '0,10');
  await page.evaluate(() => { document.getElementById('chat').rows = '2,10'; });
  await h.callPage(page, 'showSystemFrame', 0);
  assert.equal(await page.evaluate(() => document.getElementById('chat').rows), '0,10');
  assert.equal(dialogs.length, 1);
  // addBro here goes through the same alert before its line.
  await h.callPage(page, 'addBro', 'strip line', 0);
  assert.equal(dialogs.length, 2);
  assert.match(await bodyOf(page, 'systemmsg'), /^strip line<br>/);
  await page.close();
});
