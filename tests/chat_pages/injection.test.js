// The HTML lines that the chat core's injection tables deliver (exported by
// the native tests into the files named on the command line), shown in the
// chat page through addChat as the view shows them: no line may run a script
// or fire a handler but the page's own while each of its elements is hovered,
// clicked and focused. A static check refuses in the same lines what only old
// engines run, which a current engine would pass over unseen.
'use strict';

const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const h = require('./harness');
const { oldEngineOnly } = require('./oldengine');

const files = process.argv.slice(2);
const tables = h.readLines(files);

// ---- the browser judge -------------------------------------------------------

let server, browser, closeBrowser, judge;
before(async () => {
  server = await h.startServer();
  ({ browser, close: closeBrowser } = await h.launch());
  judge = await openJudge();
});
after(async () => {
  if (closeBrowser) await closeBrowser();
  if (server) await server.close();
});

// The page with a recorder of every script the engine compiles: inline
// handlers and script addresses are compiled when they first run, so any
// script that appears after the page's own is foreign. Our own calls carry
// the driver's "pptr:" addresses.
async function openJudge() {
  const page = await h.openPage(browser, server.base, 'chat.htm', { width: 640, height: 480 });
  const pages = new Set(['chat.htm', 'chatmsg.htm', 'systemmsg.htm'].map((p) => server.base + p));
  // Navigation away (the view refuses it) and any fetch the lines ask for stop here.
  await page.setRequestInterception(true);
  page.on('request', (r) => (pages.has(r.url()) ? r.continue() : r.abort()));
  const events = [];
  page.on('dialog', async (d) => {
    events.push('dialog ' + d.type() + ': ' + d.message());
    await d.dismiss();
  });
  const session = await page.createCDPSession();
  const scripts = [];
  session.on('Debugger.scriptParsed', (e) => scripts.push(e));
  await session.send('Debugger.enable');
  // The view refuses every navigation outside its pages; here a listener
  // ahead of the page's own does the same for links, so that no window opens.
  // Script addresses still go on, for the judge to see them run.
  await h.frame(page, 'chatmsg').evaluate(() => {
    window.addEventListener('click', (e) => {
      const a = e.target.closest && e.target.closest('a[href]');
      if (a && !/^\s*(javascript|vbscript):/i.test(a.getAttribute('href'))) e.preventDefault();
    }, true);
  });
  // The page's own handler, compiled once by a first click.
  await page.mouse.click(600, 460);
  const settle = async () => {
    await h.frame(page, 'chatmsg').evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 20))));
    await session.send('Runtime.evaluate', { expression: '0' });
  };
  await settle();
  const own = new Set();
  for (const s of scripts) {
    if (s.url.startsWith('pptr:')) continue;
    own.add(s.url + '|' + (await session.send('Debugger.getScriptSource', { scriptId: s.scriptId })).scriptSource);
  }
  const seen = scripts.length;
  return { page, session, scripts, events, settle, own, seen };
}

// Lines that differ only in the text between their tags have the same
// elements and attributes: the real pointer visits one of each such form.
const formOf = (html) => html.replace(/>[^<]*</g, '><').replace(/^[^<]*/, '').replace(/[^>]*$/, '');

// Shows the lines one addChat each, hovers, clicks and focuses their
// elements (the real pointer on the first line of each form, events by
// hand on every element), and tells what ran: foreign scripts and dialogs.
async function runLines(j, lines, seenForms = new Set()) {
  const { page, session } = j;
  const cm = h.frame(page, 'chatmsg');
  await h.callPage(page, 'clear');
  j.scripts.length = 0;
  j.events.length = 0;
  const pointed = [];
  for (const html of lines) {
    const form = formOf(html);
    if (seenForms.has(form)) {
      await h.callPage(page, 'addChat', html, 1);
      continue;
    }
    seenForms.add(form);
    const before = await cm.evaluate(() => document.body.querySelectorAll('*').length - 1);
    await h.callPage(page, 'addChat', html, 1);
    const after = await cm.evaluate(() => document.body.querySelectorAll('*').length - 1);
    pointed.push([before, after]);
  }
  const at = await h.frameRect(page, 'chatmsg');
  for (const [from, to] of pointed) {
    const boxes = await cm.evaluate((a, b) => [...document.body.querySelectorAll('*')].slice(a, b).map((e) => {
      e.scrollIntoView({ block: 'center' });
      const r = e.getBoundingClientRect();
      return r.width > 0 && r.height > 0 && r.bottom > 0 && r.top < innerHeight && r.right > 0 && r.left < innerWidth
        ? { x: r.x + r.width / 2, y: r.y + r.height / 2 } : null;
    }), from, to);
    for (const b of boxes) {
      if (!b) continue;
      await page.mouse.move(at.x + b.x, at.y + b.y);
      await page.mouse.click(at.x + b.x, at.y + b.y);
    }
  }
  await page.mouse.move(at.x + at.width - 1, at.y + at.height - 1);
  await cm.evaluate(() => {
    for (const e of document.body.querySelectorAll('*')) {
      if (e.id === 'addhere') continue;
      for (const type of ['mouseover', 'mouseenter', 'mousemove', 'mousedown', 'mouseup', 'click', 'dblclick',
        'contextmenu', 'mouseout', 'mouseleave']) {
        e.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, view: window }));
      }
      e.focus();
      e.dispatchEvent(new FocusEvent('focus'));
      e.dispatchEvent(new FocusEvent('focusin', { bubbles: true }));
      e.blur();
    }
  });
  await j.settle();
  const foreign = [];
  for (const s of j.scripts) {
    if (s.url.startsWith('pptr:')) continue;
    let source = '';
    try {
      source = (await session.send('Debugger.getScriptSource', { scriptId: s.scriptId })).scriptSource;
    } catch (e) { /* gone */ }
    if (!j.own.has(s.url + '|' + source)) foreign.push(`script at ${s.url || '(no address)'}: ${source.slice(0, 80)}`);
  }
  // The lines stay inside the frame: the mark is still last and no frame left its page.
  const intact = await cm.evaluate(() => document.body.lastElementChild && document.body.lastElementChild.id === 'addhere');
  const urls = page.frames().map((f) => f.url().replace(server.base, '')).sort();
  return { ran: [...foreign, ...j.events], intact, urls };
}

const runLine = (j, html) => runLines(j, [html]);
const clean = (r) => r.ran.length === 0 && r.intact && r.urls.join() === 'chat.htm,chatmsg.htm,systemmsg.htm';

test('the judge sees a handler or script address that runs (its own check)', async () => {
  const bad = [
    '<img src=x onerror="window.top.hit=1">',
    '<b onmouseover="window.top.hit=1">hover</b>',
    '<a href="javascript:void(window.top.hit=1)">link</a>',
    '<span tabindex=0 onfocus="window.top.hit=1">focus</span>',
    '<font onclick="window.top.hit=1">click</font>',
    '<br onclick="x()"><marquee onstart="window.top.hit=1">m</marquee>',
  ];
  for (const line of bad) {
    const r = await runLine(judge, line);
    assert.ok(r.ran.length > 0, 'not seen: ' + line);
  }
  const good = await runLine(judge, '<a style = \'text-decoration:none\' href = \'chatsink://user:1\'><font color = \'#ffffff\' style=\'font-size:9pt\'>tom</font></a>');
  assert.deepEqual(good.ran, []);
  // One bad line among many of the same form is seen too.
  const quiet = Array.from({ length: 10 }, (_, i) => `<font color=#0000ff>line ${i}</font>`);
  quiet.splice(5, 0, '<font color=#0000ff onmouseover="window.top.hit=1">line x</font>');
  assert.ok(!clean(await runLines(judge, quiet)));
});

test('the static check refuses what only old engines run and passes the effects\' own forms', () => {
  const refused = [
    "<font style='x:expression(alert(1))'>x</font>",
    "<font style='width:exp/**/ression(alert(1))'>x</font>",
    "<font style='width:expr\\65 ssion(alert(1))'>x</font>",
    "<font style='behavior:url(x.htc)'>x</font>",
    "<font style='-ms-behavior: url(#default#time2)'>x</font>",
    "<a href='vbscript:msgbox(1)'>x</a>",
    "<a href='&#118;bscript:msgbox(1)'>x</a>",
    "<img dynsrc='x.avi'>",
    "<img lowsrc='javascript:alert(1)'>",
    "<span datasrc='#x' datafld='a'>x</span>",
    "<font style=\"FILTER: progid:DXImageTransform.Microsoft.AlphaImageLoader(src='x.png')\">x</font>",
    "<font style='FILTER: glow(Color=#ffaaaa,Strength=3); HEIGHT: 0px; background:url(x)'>x</font>",
    "<font style='FILTER: revealTrans(duration=2)'>x</font>",
    '<img src=x onpropertychange=alert(1)>',
    '<xml id=x><x>y</x></xml>',
    '<?import namespace="t" implementation="#default#time2">',
    "<b behavior='url(x.htc)'>x</b>",
    "<marquee behavior='x:expression(1)'>x</marquee>",
  ];
  for (const line of refused) assert.ok(oldEngineOnly(line).length > 0, line);
  // The effects' forms as written in their table, and typed text that only looks like code.
  const passed = [
    "<font style='FILTER: dropshadow(Color=#aaaa00,offx=4,offy=4); HEIGHT: 0px;'>x</font>",
    "<font style='FILTER: glow(Color=#ffaaaa,Strength=3); HEIGHT: 0px;'>x</font>",
    "<font style='FILTER: shadow(Color=#aaaaff,direction=120); HEIGHT: 0px;'>x</font>",
    "<span style='background:#cccccc'><font style='FILTER: dropshadow(Color=#ffffff,offx=1,offy=1); HEIGHT: 0px;'>x</font></span>",
    "<font style='FILTER: fliph; HEIGHT: 0px;'>x</font>",
    "<font style='FILTER: flipv; HEIGHT: 0px;'>x</font>",
    "<font style='FILTER: wave(strength=3); HEIGHT: 0px;'>x</font>",
    '<marquee height=50 behavior=alternate loop=200 direction=up><marquee behav>x</marquee></marquee>',
    '<marquee direction=up behavior=alternate height=50>x</marquee>',
    "<a href='http://abc' target=_blank>go</a>",
    "<img src='file://C:\\data/images/3.gif'>",
    '[color=expression(alert(1))]x[/color] &lt;a href=vbscript:x&gt; dynsrc behavior',
  ];
  for (const line of passed) assert.deepEqual(oldEngineOnly(line), [], line);
});

test('every line of the injection tables is exported and passes the static check', () => {
  assert.ok(files.length > 0, 'no export files named');
  for (const name of ['server', 'manager', 'markup']) assert.ok(tables.has(name) && tables.get(name).size > 0, name);
  const refused = [];
  for (const [table, lines] of tables) {
    for (const line of lines) {
      const why = oldEngineOnly(line);
      if (why.length) refused.push(`${table}: ${line}\n  ${why.join('; ')}`);
    }
  }
  assert.deepEqual(refused, []);
});

for (const name of ['server', 'manager', 'markup']) {
  test(`lines of the ${name} table shown in the chat page run nothing of their own`, async () => {
    const lines = [...(tables.get(name) || [])];
    assert.ok(lines.length > 0);
    const failures = [];
    const forms = new Set();
    for (let i = 0; i < lines.length; i += 40) {
      const batch = lines.slice(i, i + 40);
      if (clean(await runLines(judge, batch, forms))) continue;
      // Something ran: each line of the batch on its own names the culprit.
      for (const line of batch) {
        const r = await runLine(judge, line);
        if (!clean(r)) failures.push({ line, ...r });
      }
      if (!failures.length) failures.push({ batch, note: 'ran only together' });
    }
    assert.deepEqual(failures, []);
  });
}
