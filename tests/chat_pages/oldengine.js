// A static check of chat HTML for what only old engines run (CSS expressions
// and behaviours, VBScript addresses, dynsrc and its kin, filters that load
// or script, handlers of their own): a current engine passes over these without a sign, so the
// browser judge cannot see them. Only markup is read; text between tags is
// what the user sees and cannot run.
'use strict';

const NAMED = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", colon: ':', lpar: '(', rpar: ')', bsol: '\\', tab: '\t', newline: '\n' };

// A value as an old engine reads it: references decoded, CSS comments and
// escapes undone, blanks and control characters gone, lower case.
function asRead(value) {
  let v = value.replace(/&#x([0-9a-f]+);?|&#([0-9]+);?|&([a-z]+);/gi, (m, hx, dec, name) => {
    if (hx) return String.fromCodePoint(Math.min(parseInt(hx, 16), 0x10ffff));
    if (dec) return String.fromCodePoint(Math.min(parseInt(dec, 10), 0x10ffff));
    return NAMED[name.toLowerCase()] !== undefined ? NAMED[name.toLowerCase()] : m;
  });
  v = v.replace(/\/\*[\s\S]*?(\*\/|$)/g, '');
  v = v.replace(/\\([0-9a-f]{1,6})\s?/gi, (m, hx) => String.fromCodePoint(Math.min(parseInt(hx, 16), 0x10ffff)));
  v = v.replace(/\\(.)/g, '$1');
  return v.replace(/[\s\u0000-\u001f\u007f]+/g, '').toLowerCase();
}

// The visual filters of the effects, which load nothing and run nothing.
const VISUAL_FILTER = /^filter:(dropshadow|glow|shadow|wave)\(([a-z]+=#?[0-9a-z]+)(,[a-z]+=#?[0-9a-z]+)*\);height:0px;?$|^filter:(fliph|flipv);height:0px;?$/;
const MARQUEE_BEHAVIOUR = /^(alternate|scroll|slide)$/;

function tags(html) {
  const out = [];
  const n = html.length;
  for (let i = 0; i < n; ++i) {
    if (html[i] !== '<') continue;
    const m = /^<\/?([a-zA-Z][a-zA-Z0-9:-]*)|^<[!?]/.exec(html.slice(i, i + 64));
    if (!m) continue;
    const tag = { name: (m[1] || m[0].slice(1)).toLowerCase(), attrs: [] };
    let j = i + m[0].length;
    for (;;) {
      while (j < n && /[\s/]/.test(html[j])) ++j;
      if (j >= n || html[j] === '>') break;
      const a = /^[^\s/>=]+/.exec(html.slice(j));
      if (!a) { ++j; continue; }
      j += a[0].length;
      while (j < n && /\s/.test(html[j])) ++j;
      let value = '';
      if (html[j] === '=') {
        ++j;
        while (j < n && /\s/.test(html[j])) ++j;
        const q = html[j];
        if (q === '"' || q === "'" || q === '`') {
          const end = html.indexOf(q, j + 1);
          value = html.slice(j + 1, end < 0 ? n : end);
          j = end < 0 ? n : end + 1;
        } else {
          const v = /^[^\s>]*/.exec(html.slice(j))[0];
          value = v;
          j += v.length;
        }
      }
      tag.attrs.push({ name: a[0].toLowerCase(), value });
    }
    out.push(tag);
    i = j;
  }
  return out;
}

// The reasons the line would do something in an old engine; empty when none.
function oldEngineOnly(html) {
  const why = [];
  for (const tag of tags(html)) {
    if (/^(xml|bgsound|comment|import|link|style|meta|base|script|iframe|frame|!|\?)/.test(tag.name) || tag.name.includes(':'))
      why.push('element ' + tag.name);
    for (const { name, value } of tag.attrs) {
      const v = asRead(value);
      // Old engines know handlers that a current one never fires.
      if (name.startsWith('on')) why.push('handler ' + name);
      if (/^(dynsrc|lowsrc|datasrc|datafld|dataformatas|datapagesize|xmlns)/.test(name) || name.includes(':'))
        why.push('attribute ' + name);
      if (name === 'behavior' && !(tag.name === 'marquee' && MARQUEE_BEHAVIOUR.test(v)))
        why.push('behavior attribute on ' + tag.name);
      if (/^(vbscript|javascript|livescript|mocha):/.test(v) || /url\(['"]?(vbscript|javascript):/.test(v))
        why.push('script address in ' + name);
      if (/expression\(/.test(v)) why.push('expression in ' + name);
      if (name === 'style') {
        if (/behavior|binding|@import|url\(|progid|alphaimageloader/.test(v)) why.push('old-engine style: ' + value);
        if (/filter/.test(v) && !VISUAL_FILTER.test(v)) why.push('filter not of the visual kind: ' + value);
      }
    }
  }
  return why;
}

module.exports = { oldEngineOnly, asRead };
