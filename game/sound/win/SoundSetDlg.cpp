/*
 * Carries the sound switch between the registry, g_soundOn and the dialog's check box.
 */
#include "SoundSetDlg.h"

#include "Hollen.h"
#include "SoundGlobals.h"
#include "resource.h"

CSoundSetDlg::CSoundSetDlg(CWnd* parent) : CDialog(IDD_SOUNDSET, parent), m_isSound(1) {}

void CSoundSetDlg::DoDataExchange(CDataExchange* dx) { DDX_Check(dx, IDC_SOUND_EFFECT, m_isSound); }

BOOL CSoundSetDlg::OnInitDialog() {
    unsigned long value = 0;
    // With no stored value the sound counts as on.
    g_soundOn = RegReadKeyInt(kSoundSection, nullptr, kSoundValue, value) ? static_cast<int>(value) : 1;
    // Must precede the base call, which runs DoDataExchange to set the check box.
    m_isSound = g_soundOn;
    return CDialog::OnInitDialog();
}

void CSoundSetDlg::OnOK() {
    UpdateData(TRUE);
    g_soundOn = m_isSound;
    RegWriteKeyInt(kSoundSection, nullptr, kSoundValue, m_isSound);
    EndDialog(IDOK);
}
