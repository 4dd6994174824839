#pragma once

// The language library: the component only hands it the user's language.
class LanguageLibrary {
public:
    void SetLanguageID(int languageId) { m_languageId = languageId; }
    int languageId() const { return m_languageId; }

private:
    int m_languageId = 0;
};
