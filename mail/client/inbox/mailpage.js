// The mail pages' shared script: decoding what the client sends, asking the client through
// "jsobject", and showing one mail. Everything of a mail is shown as text, except its body,
// which the client has already cut to its allow-list and which is shown only in a sandboxed
// frame without scripts; the frame's requests stay refused until the user asks for pictures.
var mailPage = (function () {
    function fromBase64(text) {
        if (!text)
            return '';
        return decodeURIComponent(escape(window.atob(text)));
    }
    function fromBase64Json(text) {
        try { return JSON.parse(fromBase64(text)); } catch (e) { return null; }
    }
    function ask(apiName, params) {
        if (!window.jsobject)
            return false;
        return window.jsobject.notify(JSON.stringify({ apiName: apiName, type: '', params: params || {} }));
    }
    function el(tag, cls, text) {
        var e = document.createElement(tag);
        if (cls)
            e.className = cls;
        if (text !== undefined)
            e.textContent = text;
        return e;
    }
    function pad(n) { return n < 10 ? '0' + n : '' + n; }
    function timeText(ms) {
        if (!ms)
            return '';
        var d = new Date(ms);
        return d.getFullYear() + '-' + pad(d.getMonth() + 1) + '-' + pad(d.getDate()) + ' ' + pad(d.getHours()) + ':' + pad(d.getMinutes());
    }
    function nameOf(c) {
        if (!c)
            return '';
        return c.nick_name || c.mailUserName || (c.contact || '').split('@')[0];
    }
    function contactsOf(mail, type) {
        var out = [];
        var list = mail.contacts || [];
        for (var i = 0; i < list.length; ++i)
            if (list[i].type === type)
                out.push(list[i]);
        return out;
    }
    function addresses(list) {
        var out = [];
        for (var i = 0; i < list.length; ++i)
            out.push(list[i].contact);
        return out;
    }
    // "name<address>" for an address; text typed in its place (a draft's "验收小组") as it is.
    function peopleText(list) {
        var out = [];
        for (var i = 0; i < list.length; ++i) {
            var contact = list[i].contact || '';
            out.push(contact.indexOf('@') < 0 ? nameOf(list[i]) : nameOf(list[i]) + '<' + contact + '>');
        }
        return out.join('; ');
    }
    // The mail as the client's compose requests take it.
    function pageMail(mail, replyAll, ownAddress) {
        var from = addresses(contactsOf(mail, 'FROM'));
        var to = addresses(contactsOf(mail, 'TO'));
        var copy = addresses(contactsOf(mail, 'COPY'));
        var p = { uuid: mail.uuid, title: mail.title, content: mail.content || '', body: mail.body || '', files: mail.files || [], to: from, copy: [], bcc: [], resp: [] };
        if (replyAll) {
            var others = [];
            for (var i = 0; i < to.length; ++i)
                if (to[i] !== ownAddress)
                    others.push(to[i]);
            p.to = from.concat(others);
            p.copy = copy.filter(function (a) { return a !== ownAddress; });
        }
        return p;
    }
    function resendMail(mail) {
        var p = { uuid: mail.uuid, title: mail.title, content: mail.content || '', body: mail.body || '', files: mail.files || [],
                  to: addresses(contactsOf(mail, 'TO')), copy: addresses(contactsOf(mail, 'COPY')),
                  bcc: addresses(contactsOf(mail, 'BCC')), resp: [] };
        if (mail.is_toeveryone === true) {
            p.resp = p.to;
            p.to = [];
        }
        return p;
    }
    // A mail's cut body: a long one the client keeps on its shelf ("body" names it), read
    // from there instead of travelling inside script source.
    function bodyOf(mail) {
        if (mail.body)
            return window.mailbodies ? window.mailbodies.html(mail.body) : '';
        return mail.content || '';
    }
    // What a frame without scripts would still act on - a refresh, a base, sheets, frames,
    // forms - taken out once more in a document that loads and runs nothing.
    function inertBody(html) {
        // The client's own cut leaves none of these: only a body that holds one pays for the
        // second parse. One case-blind scan, without a lower-case copy of a large body.
        if (!/<(meta|base|link|script|style|iframe|frame|object|embed|applet|form|svg|math)/i.test(html || ''))
            return html || '';
        var doc = document.implementation.createHTMLDocument('');
        doc.body.innerHTML = html || '';
        var dead = doc.querySelectorAll('meta,base,link,script,style,iframe,frame,frameset,object,embed,applet,form,svg,math');
        for (var i = dead.length - 1; i >= 0; --i)
            dead[i].parentNode.removeChild(dead[i]);
        return doc.body.innerHTML;
    }
    // The body frame: sandboxed without scripts, named after its mail so that the client knows
    // whose pictures it may fetch. `whole`: with the rest of a long body too.
    function bodyFrame(holder, mail, whole) {
        var frame = document.createElement('iframe');
        frame.className = 'body';
        frame.setAttribute('sandbox', 'allow-same-origin');
        frame.name = 'mail:' + mail.uuid;
        // A long body goes in once the frame's document is there, written by the client: written
        // into the frame's source it would be copied there, kept as the frame's attribute and
        // encoded and decoded again by the load, and read into this page it would be copied twice
        // more. The client writes its first part, with break points in its long runs; the rest
        // when the reader asks for it.
        var later = !!mail.body;
        frame.onload = function () {
            try {
                // Only into the body's own document, not the blank one a new frame may load first.
                var into = frame.contentDocument.getElementById('mailhtml');
                if (into && later) {
                    later = false;
                    if (!(window.mailbodies && window.mailbodies.fill(frame.name, mail.body)))
                        into.innerHTML = inertBody(bodyOf(mail));
                    if (whole)
                        showRest(frame, mail);
                }
                frame.contentDocument.oncontextmenu = function (ev) {
                    var t = ev.target;
                    if (t && t.tagName === 'IMG') {
                        ask('right_menu_general', [{ type: 'rightClickImg', currentSrc: t.currentSrc || t.src }]);
                        ev.preventDefault();
                    }
                };
            } catch (e) { }
        };
        // Sized before its body arrives, so that the body is laid out once.
        holder.appendChild(frame);
        fitFrame(frame);
        frame.srcdoc = '<!DOCTYPE html><html><head><style>body{font-family:"Microsoft YaHei",sans-serif;font-size:14px;'
            + 'margin:8px;word-wrap:break-word;}img{max-width:100%;}</style></head>'
            + (later ? '<body id="mailhtml">' : '<body>' + inertBody(bodyOf(mail))) + '</body></html>';
        return frame;
    }
    // The rest of a long body after its first part.
    function showRest(frame, mail) {
        if (window.mailbodies && window.mailbodies.fillRest(frame.name, mail.body))
            return;
        var into = frame.contentDocument && frame.contentDocument.getElementById('mailhtml');
        if (into && window.mailbodies)
            into.insertAdjacentHTML('beforeend', inertBody(window.mailbodies.restHtml(mail.body)));
    }
    function hasRest(mail) {
        return !!(mail.body && window.mailbodies && window.mailbodies.hasRest(mail.body));
    }
    // The frame fills what is left of the window and scrolls itself: sized by its content it
    // would lay a large mail out twice, once to measure it and once at the measured height.
    var shownFrame = null;
    function fitFrame(frame) {
        shownFrame = frame;
        var top = frame.getBoundingClientRect().top;
        frame.style.height = Math.max(240, window.innerHeight - top - 16) + 'px';
    }
    window.addEventListener('resize', function () {
        if (shownFrame && shownFrame.parentNode)
            fitFrame(shownFrame);
    });
    function hasPictures(mail) {
        if (mail.body)
            return !!(window.mailbodies && window.mailbodies.pictures(mail.body));
        return (mail.content || '').toLowerCase().indexOf('<img') >= 0;
    }
    // The mails whose pictures the user chose to see, for as long as the page lives.
    var picturesShown = {};

    // One mail into a holder: header lines, buttons, attachments, pictures bar and the body.
    function showMail(holder, mail, options) {
        holder.innerHTML = '';
        if (!mail) {
            holder.appendChild(el('div', 'empty', '没有可显示的邮件'));
            return;
        }
        options = options || {};
        holder.appendChild(el('div', 'pane-title', mail.title || '(无主题)'));
        var from = contactsOf(mail, 'FROM');
        if (from.length) {
            var line = el('div', 'pane-line');
            line.appendChild(el('span', 'label', '发件人：'));
            line.appendChild(document.createTextNode(peopleText(from)));
            if (!from[0].uuid) {
                var add = el('span', 'add-contact', '添加联系人');
                add.onclick = function () { ask('add_email_contact', { name: from[0].contact.split('@')[0], contact: from[0].contact }); };
                line.appendChild(add);
            }
            holder.appendChild(line);
        }
        var rows = [['收件人：', contactsOf(mail, 'TO')], ['抄送：', contactsOf(mail, 'COPY')], ['密送：', contactsOf(mail, 'BCC')]];
        for (var r = 0; r < rows.length; ++r) {
            if (!rows[r][1].length)
                continue;
            var l = el('div', 'pane-line');
            l.appendChild(el('span', 'label', rows[r][0]));
            l.appendChild(document.createTextNode(peopleText(rows[r][1])));
            holder.appendChild(l);
        }
        var t = el('div', 'pane-line');
        t.appendChild(el('span', 'label', '时间：'));
        t.appendChild(document.createTextNode(timeText(mail.receive_date)));
        holder.appendChild(t);

        // Until its body is cut the mail has nothing to reply with or show.
        if (mail.cutting) {
            holder.appendChild(el('div', 'empty', '正在载入邮件内容……'));
            return;
        }
        var actions = el('div', 'actions');
        var buttons = options.buttons || [];
        for (var b = 0; b < buttons.length; ++b) {
            var btn = el('button', '', buttons[b][0]);
            btn.onclick = buttons[b][1];
            actions.appendChild(btn);
        }
        holder.appendChild(actions);

        var files = mail.files || [];
        if (files.length) {
            var box = el('div', 'files');
            box.appendChild(el('span', 'label', '附件（' + files.length + '）：'));
            files.forEach(function (f) {
                var item = el('span', 'file', f.name);
                var dl = el('a', '', '下载');
                dl.onclick = function () {
                    ask('get_attachment', { action: 'download', url: f.url, fileid: f.uuid, filename: f.name, filesize: '' + f.size });
                };
                item.appendChild(dl);
                box.appendChild(item);
            });
            holder.appendChild(box);
        }
        var bodyHolder = el('div');
        var whole = false;
        if (hasRest(mail)) {
            var more = el('div', 'showrest', '……显示全部');
            more.onclick = function () {
                var frame = bodyHolder.querySelector('iframe.body');
                if (!frame)
                    return;
                whole = true;
                more.parentNode.removeChild(more);
                showRest(frame, mail);
            };
            holder.appendChild(more);
        }
        if (hasPictures(mail) && !picturesShown[mail.uuid]) {
            var bar = el('div', 'pictures', '为了保护您的隐私，邮件中的图片未显示。');
            var show = el('button', '', '显示图片');
            show.onclick = function () {
                if (ask('show_mail_images', { uuid: mail.uuid })) {
                    picturesShown[mail.uuid] = true;
                    bar.parentNode.removeChild(bar);
                    bodyHolder.innerHTML = '';
                    bodyFrame(bodyHolder, mail, whole);
                }
            };
            bar.appendChild(show);
            holder.appendChild(bar);
        }
        holder.appendChild(bodyHolder);
        bodyFrame(bodyHolder, mail, false);
    }
    return { fromBase64: fromBase64, fromBase64Json: fromBase64Json, ask: ask, el: el, showMail: showMail, bodyOf: bodyOf,
             pageMail: pageMail, resendMail: resendMail, timeText: timeText, nameOf: nameOf, contactsOf: contactsOf };
})();

function getLoading(on) {
    var l = document.getElementById('loading');
    if (l)
        l.style.display = mailPage.fromBase64(on) === '1' ? 'block' : 'none';
}
